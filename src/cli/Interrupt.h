// Ctrl-C (SIGINT) or a termination request (SIGTERM, as sent by `kill`, `timeout` or a service
// manager) while a headless command runs its searches: the first one asks the command to stop
// (and still report or save what it has), a second one ends the program at once.
#pragma once

#include <csignal>

namespace qd::cli {

class InterruptScope {
 public:
  InterruptScope();
  ~InterruptScope();
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

  // True once SIGINT or SIGTERM arrived since the scope began.
  static bool seen();

 private:
  struct sigaction previousInt_;
  struct sigaction previousTerm_;
};

}  // namespace qd::cli
