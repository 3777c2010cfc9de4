// Runs a piece of a test in a real second process (fork), for what only separate processes
// show: file locks, races between writers, a user who may not write a folder.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace qd::test {

class ChildProcess {
 public:
  // The body runs in the child: its return value is the exit status, what it puts in `text`
  // (or the message of an exception, then status 99) comes back by wait(). It calls ready()
  // when the parent may go on (see waitReady()).
  using Body = std::function<int(std::string& text, const std::function<void()>& ready)>;

  explicit ChildProcess(const Body& body) {
    int out[2], sync[2];
    if (::pipe(out) != 0 || ::pipe(sync) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::close(out[0]);
      ::close(sync[0]);
      std::string text;
      int status;
      try {
        status = body(text, [&] { (void)!::write(sync[1], "r", 1); });
      } catch (const std::exception& e) {
        text = e.what();
        status = 99;
      }
      for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(out[1], text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      ::_exit(status);  // no destructors, no test framework in the child
    }
    ::close(out[1]);
    ::close(sync[1]);
    out_ = out[0];
    sync_ = sync[0];
  }
  ~ChildProcess() {
    if (pid_ > 0) wait();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Blocks until the child called ready(); false when it ended without.
  bool waitReady() {
    char c;
    return ::read(sync_, &c, 1) == 1;
  }

  struct Result {
    int status = -1;  // the exit status; -1 when the child did not exit normally
    std::string text;
  };
  Result wait() {
    Result r;
    char buf[4096];
    for (ssize_t n; (n = ::read(out_, buf, sizeof buf)) > 0;) r.text.append(buf, n);
    int ws = 0;
    ::waitpid(pid_, &ws, 0);
    pid_ = -1;
    ::close(out_);
    ::close(sync_);
    if (WIFEXITED(ws)) r.status = WEXITSTATUS(ws);
    return r;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int sync_ = -1;
};

}  // namespace qd::test
