// Ctrl-C while a headless command runs its searches: the first one asks the command to stop
// (and still report or save what it has), a second one ends the program at once.
#pragma once

namespace qd::cli {

class SigintScope {
 public:
  SigintScope();
  ~SigintScope();
  SigintScope(const SigintScope&) = delete;
  SigintScope& operator=(const SigintScope&) = delete;

  // True once Ctrl-C was pressed since the scope began.
  static bool seen();

 private:
  void (*previous_)(int);
};

}  // namespace qd::cli
