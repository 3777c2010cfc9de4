// A two-phase solve whose caller must be asked, on its own thread, every few milliseconds
// whether to go on (the Python module's Ctrl-C): the solve runs on a worker thread that each
// calling thread keeps, with its solver object, from call to call, while the calling thread
// asks its poll callback and turns a "no" into a stop request.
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
#include "search/TwoPhaseEngine.h"

namespace quadrelle {

class PolledSolver {
 public:
  PolledSolver() : thread_([this] { work(); }) {}
  ~PolledSolver() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
      changed_.notify_all();
    }
    thread_.join();
  }
  PolledSolver(const PolledSolver&) = delete;
  PolledSolver& operator=(const PolledSolver&) = delete;

  // Solves on the worker; `poll` is asked about every 5 ms and a false from it stops the
  // solve. Rethrows what the solve threw.
  qd::TwoPhaseResult solve(const qd::FaceletCube& cube, qd::TwoPhaseRequest request,
                           const std::function<bool()>& poll) {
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
    qd::TwoPhaseEngine engine;
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return pending_ || quit_; });
      if (quit_) return;
      pending_ = false;
      const qd::FaceletCube& cube = *cube_;
      const qd::TwoPhaseRequest& request = *request_;
      lock.unlock();
      std::optional<qd::TwoPhaseResult> result;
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
  const qd::FaceletCube* cube_ = nullptr;
  const qd::TwoPhaseRequest* request_ = nullptr;
  std::optional<qd::TwoPhaseResult> result_;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace quadrelle
