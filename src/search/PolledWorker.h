// A solve whose caller must be asked, on its own thread, every few milliseconds whether to go
// on (Ctrl-C for the command line and the Python module): the solve runs on a worker thread
// that the caller keeps, with its solver object, from call to call, while the calling thread
// asks its poll callback and turns a "no" into a stop request. Engine is TwoPhaseEngine or
// OptimalEngine.
//
// A process forked after the worker started has no worker thread: its first solve starts one
// of its own (the parent's is left alone, as a forked child must leave its copy of any lock).
#pragma once

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "cube/FaceCube.h"

namespace qd {

template <class Engine>
class PolledWorker {
 public:
  using Request = typename Engine::Request;
  using Result = typename Engine::Result;

  PolledWorker() = default;
  ~PolledWorker() {
    // Another process's worker is not this one's to stop or wait for.
    if (worker_ && worker_->pid != getpid()) (void)worker_.release();
  }
  PolledWorker(const PolledWorker&) = delete;
  PolledWorker& operator=(const PolledWorker&) = delete;

  // Solves on the worker; `poll` is asked about every 5 ms and a false from it stops the
  // solve. Rethrows what the solve threw.
  Result solve(const FaceletCube& cube, Request request, const std::function<bool()>& poll) {
    if (worker_ && worker_->pid != getpid()) (void)worker_.release();  // see the note above
    if (!worker_) worker_ = std::make_unique<Worker>();
    Worker& w = *worker_;
    std::stop_source stop;
    request.stop = stop.get_token();
    std::unique_lock lock(w.mutex);
    w.cube = &cube;
    w.request = &request;
    w.result.reset();
    w.failure = nullptr;
    w.pending = true;
    w.changed.notify_all();
    bool asked = false;
    while (w.pending || !(w.result || w.failure)) {
      if (w.changed.wait_for(lock, std::chrono::milliseconds(5)) == std::cv_status::timeout &&
          !asked) {
        lock.unlock();
        const bool goOn = poll();
        lock.lock();
        if (!goOn) {
          asked = true;
          stop.request_stop();
        }
      }
    }
    if (w.failure) std::rethrow_exception(w.failure);
    return std::move(*w.result);
  }

 private:
  struct Worker {
    Worker() : thread([this] { work(); }) {}
    ~Worker() {
      {
        std::lock_guard lock(mutex);
        quit = true;
        changed.notify_all();
      }
      thread.join();
    }

    void work() {
      Engine engine;
      std::unique_lock lock(mutex);
      for (;;) {
        changed.wait(lock, [this] { return pending || quit; });
        if (quit) return;
        pending = false;
        const FaceletCube& c = *cube;
        const Request& r = *request;
        lock.unlock();
        std::optional<Result> out;
        std::exception_ptr fault;
        try {
          out = engine.solve(c, r);
        } catch (...) {
          fault = std::current_exception();
        }
        lock.lock();
        result = std::move(out);
        failure = fault;
        changed.notify_all();
      }
    }

    const pid_t pid = getpid();
    std::mutex mutex;
    std::condition_variable changed;
    bool pending = false;
    bool quit = false;
    const FaceletCube* cube = nullptr;
    const Request* request = nullptr;
    std::optional<Result> result;
    std::exception_ptr failure;
    std::thread thread;  // last: it starts once the rest is there
  };

  std::unique_ptr<Worker> worker_;
};

}  // namespace qd
