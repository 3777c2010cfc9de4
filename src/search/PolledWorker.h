// A solve whose caller must be asked, on its own thread, every few milliseconds whether to go
// on (Ctrl-C for the command line and the Python module): the solve runs on a worker thread
// that the caller keeps, with its solver object, from call to call, while the calling thread
// asks its poll callback and turns a "no" into a stop request. Engine is TwoPhaseEngine or
// OptimalEngine.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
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

  PolledWorker() : thread_([this] { work(); }) {}
  ~PolledWorker() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
      changed_.notify_all();
    }
    thread_.join();
  }
  PolledWorker(const PolledWorker&) = delete;
  PolledWorker& operator=(const PolledWorker&) = delete;

  // Solves on the worker; `poll` is asked about every 5 ms and a false from it stops the
  // solve. Rethrows what the solve threw.
  Result solve(const FaceletCube& cube, Request request, const std::function<bool()>& poll) {
    std::stop_source stop;
    request.stop = stop.get_token();
    std::unique_lock lock(mutex_);
    cube_ = &cube;
    request_ = &request;
    result_.reset();
    failure_ = nullptr;
    pending_ = true;
    changed_.notify_all();
    bool asked = false;
    while (pending_ || !(result_ || failure_)) {
      if (changed_.wait_for(lock, std::chrono::milliseconds(5)) == std::cv_status::timeout &&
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
    if (failure_) std::rethrow_exception(failure_);
    return std::move(*result_);
  }

 private:
  void work() {
    Engine engine;
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return pending_ || quit_; });
      if (quit_) return;
      pending_ = false;
      const FaceletCube& cube = *cube_;
      const Request& request = *request_;
      lock.unlock();
      std::optional<Result> result;
      std::exception_ptr failure;
      try {
        result = engine.solve(cube, request);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      result_ = std::move(result);
      failure_ = failure;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool pending_ = false;
  bool quit_ = false;
  const FaceletCube* cube_ = nullptr;
  const Request* request_ = nullptr;
  std::optional<Result> result_;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace qd
