/*
 * Sends work to the application's thread through one plain QObject that lives there: posted tasks
 * are queued to it, timers fire in its context, and the thread check compares with its thread.
 * Timers must be started and stopped on that thread, since a QTimer belongs to its thread.
 */
#include "app/QtMainLoop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <stdexcept>

namespace qd {

QtMainLoop::QtMainLoop() : receiver_(std::make_unique<QObject>()) {
  if (!QCoreApplication::instance()) {
    throw std::logic_error("QtMainLoop needs a QCoreApplication");
  }
  receiver_->moveToThread(QCoreApplication::instance()->thread());
}

QtMainLoop::~QtMainLoop() = default;

void QtMainLoop::post(Task task) {
  // Queued even when the caller is already on the main thread, so the task waits until control
  // returns to the event loop.
  QMetaObject::invokeMethod(receiver_.get(), std::move(task), Qt::QueuedConnection);
}

bool QtMainLoop::isMainThread() const { return QThread::currentThread() == receiver_->thread(); }

void QtMainLoop::processPendingMessages() { QCoreApplication::processEvents(); }

MainLoop::TimerId QtMainLoop::startTimer(int intervalMs, Task callback) {
  if (intervalMs <= 0) throw std::invalid_argument("timer interval must be positive");
  auto* timer = new QTimer(receiver_.get());
  timer->setInterval(intervalMs);
  QObject::connect(timer, &QTimer::timeout, receiver_.get(), std::move(callback));
  timer->start();
  // Ids count up and are not reused, so stopping a timer twice finds nothing and does nothing.
  TimerId id = nextTimerId_++;
  timers_[id] = timer;
  return id;
}

void QtMainLoop::stopTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  // The callback may be the one stopping its own timer: delete later, not under its feet.
  it->second->deleteLater();
  timers_.erase(it);
}

}  // namespace qd
