// Every thread the process has while a piece of code runs: a watcher thread reads
// /proc/self/task again and again, so that threads which start and end within the code are
// seen too (a count before and after would miss them).
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace qd::test {

class ThreadWatch {
 public:
  ThreadWatch() : before_(tasks()), watcher_([this] { watch(); }) {}
  ~ThreadWatch() { stop(); }

  // The threads seen since the watch began that were not there before it (the watcher itself
  // left out).
  int newThreads() {
    stop();
    int n = 0;
    for (const std::string& t : seen_) n += before_.count(t) == 0 && t != self_ ? 1 : 0;
    return n;
  }

 private:
  static std::set<std::string> tasks() {
    std::set<std::string> ids;
    std::error_code ec;
    for (const auto& t : std::filesystem::directory_iterator("/proc/self/task", ec))
      ids.insert(t.path().filename().string());
    return ids;
  }
  void watch() {
    self_ = std::to_string(gettid());
    while (!done_) {
      for (const std::string& t : tasks()) seen_.insert(t);
    }
  }
  void stop() {
    done_ = true;
    if (watcher_.joinable()) watcher_.join();
  }

  std::set<std::string> before_;
  std::set<std::string> seen_;
  std::string self_;
  std::atomic<bool> done_{false};
  std::thread watcher_;
};

}  // namespace qd::test
