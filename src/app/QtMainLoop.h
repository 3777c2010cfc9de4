// MainLoop on the Qt GUI thread: posted tasks, messages and blocking calls become queued
// invocations, timers QTimers. Create it on the GUI thread after the QCoreApplication.
// Blocking calls go through MainLoop's own queue rather than Qt::BlockingQueuedConnection so
// that Thread::waitFor can run them, and only them, while the GUI thread waits.
#pragma once

#include <map>
#include <memory>

#include "platform/MainLoop.h"

class QObject;
class QTimer;

namespace qd {

class QtMainLoop final : public MainLoop {
 public:
  QtMainLoop();
  // Posted tasks that have not run yet are dropped with their receiver.
  ~QtMainLoop() override;

  void post(Task task) override;
  bool isMainThread() const override;
  void processPendingMessages() override;
  TimerId startTimer(int intervalMs, Task callback) override;
  void stopTimer(TimerId id) override;

 private:
  std::unique_ptr<QObject> receiver_;  // lives on the GUI thread; the target of invocations
  std::map<TimerId, QTimer*> timers_;  // children of receiver_
  TimerId nextTimerId_ = 1;
};

}  // namespace qd
