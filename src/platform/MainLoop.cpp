#include "platform/MainLoop.h"

#include <algorithm>
#include <atomic>

namespace qd {

namespace {
std::atomic<MainLoop*> appLoop{nullptr};
}

MainLoop::~MainLoop() {
  MainLoop* self = this;
  appLoop.compare_exchange_strong(self, nullptr);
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
