#include "platform/MainLoop.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <stdexcept>

namespace qd {

namespace {
std::atomic<MainLoop*> appLoop{nullptr};
}

// A worker waiting in invokeBlocking and the task it waits for. Whoever moves it out of
// Pending first (the posted task, processBlockingCalls, or the loop going away) decides its fate.
struct MainLoop::BlockingCall {
  enum class State { Pending, Running, Done, Abandoned };
  explicit BlockingCall(Task t) : task(std::move(t)) {}

  // Runs the task unless someone else already took it.
  void runIfPending() {
    {
      std::lock_guard lock(mutex);
      if (state != State::Pending) return;
      state = State::Running;
    }
    std::exception_ptr caught;
    try {
      task();
    } catch (...) {
      caught = std::current_exception();
    }
    std::lock_guard lock(mutex);
    // Moved, not copied: the worker takes the one reference, so the exception is freed on its
    // thread, after its handler has read it.
    error = std::move(caught);
    state = State::Done;
    cv.notify_all();
  }
  void abandonIfPending() {
    std::lock_guard lock(mutex);
    if (state != State::Pending) return;
    state = State::Abandoned;
    cv.notify_all();
  }

  Task task;
  std::mutex mutex;
  std::condition_variable cv;
  State state = State::Pending;
  std::exception_ptr error;
};

namespace {

// Lives only inside the posted task: a task destroyed without having run (its loop went away)
// releases the waiting worker instead of leaving it waiting forever.
template <class Call>
struct AbandonGuard {
  explicit AbandonGuard(std::shared_ptr<Call> c) : call(std::move(c)) {}
  AbandonGuard(const AbandonGuard&) = delete;
  AbandonGuard& operator=(const AbandonGuard&) = delete;
  ~AbandonGuard() { call->abandonIfPending(); }
  std::shared_ptr<Call> call;
};

}  // namespace

MainLoop::~MainLoop() {
  abandonBlockingCalls();
  MainLoop* self = this;
  appLoop.compare_exchange_strong(self, nullptr);
}

void MainLoop::abandonBlockingCalls() {
  std::vector<std::shared_ptr<BlockingCall>> calls;
  {
    std::lock_guard lock(blockingMutex_);
    calls.swap(blockingCalls_);
  }
  for (auto& call : calls) call->abandonIfPending();
}

void MainLoop::invokeBlocking(Task task) {
  if (isMainThread()) {
    task();
    return;
  }
  auto call = std::make_shared<BlockingCall>(std::move(task));
  {
    std::lock_guard lock(blockingMutex_);
    blockingCalls_.push_back(call);
  }
  auto guard = std::make_shared<AbandonGuard<BlockingCall>>(call);
  post([this, guard] {
    guard->call->runIfPending();
    std::lock_guard lock(blockingMutex_);
    std::erase(blockingCalls_, guard->call);
  });
  guard.reset();
  std::unique_lock lock(call->mutex);
  call->cv.wait(lock, [&] {
    return call->state == BlockingCall::State::Done ||
           call->state == BlockingCall::State::Abandoned;
  });
  if (call->state == BlockingCall::State::Abandoned) {
    throw std::runtime_error("the main loop closed before a blocking call could run");
  }
  // Out of the call, which the main thread frees when its posted task goes.
  const std::exception_ptr error = std::move(call->error);
  lock.unlock();
  if (error) std::rethrow_exception(error);
}

void MainLoop::processBlockingCalls() {
  std::vector<std::shared_ptr<BlockingCall>> calls;
  {
    std::lock_guard lock(blockingMutex_);
    calls.swap(blockingCalls_);
  }
  // Their posted tasks find them taken and do nothing.
  for (auto& call : calls) call->runIfPending();
}

MainLoop* MainLoop::app() { return appLoop.load(); }

void MainLoop::setApp(MainLoop* loop) { appLoop.store(loop); }

void MainLoop::postMessage(int msg, intptr_t wParam, intptr_t lParam) {
  post([this, msg, wParam, lParam] { dispatchMessage(msg, wParam, lParam); });
}

MainLoop::HandlerId MainLoop::addMessageHandler(MessageHandler handler) {
  std::lock_guard lock(handlersMutex_);
  HandlerId id = nextHandlerId_++;
  handlers_.push_back({id, std::make_shared<MessageHandler>(std::move(handler))});
  return id;
}

void MainLoop::removeMessageHandler(HandlerId id) {
  std::lock_guard lock(handlersMutex_);
  std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void MainLoop::dispatchMessage(int msg, intptr_t wParam, intptr_t lParam) {
  // A handler may add or remove handlers, or run the loop again; work on a snapshot and skip
  // the ones removed meanwhile.
  std::vector<Handler> snapshot;
  {
    std::lock_guard lock(handlersMutex_);
    snapshot = handlers_;
  }
  for (const Handler& h : snapshot) {
    bool stillThere;
    {
      std::lock_guard lock(handlersMutex_);
      stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                               [&](const Handler& x) { return x.id == h.id; });
    }
    if (stillThere) (*h.fn)(msg, wParam, lParam);
  }
}

}  // namespace qd
