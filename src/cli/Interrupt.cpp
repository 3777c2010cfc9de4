#include "cli/Interrupt.h"

#include <csignal>

namespace qd::cli {

namespace {
volatile std::sig_atomic_t sigintSeen = 0;

extern "C" void onSigint(int) {
  sigintSeen = 1;
  std::signal(SIGINT, SIG_DFL);
}
}  // namespace

SigintScope::SigintScope() {
  sigintSeen = 0;
  previous_ = std::signal(SIGINT, onSigint);
}

SigintScope::~SigintScope() { std::signal(SIGINT, previous_ == SIG_ERR ? SIG_DFL : previous_); }

bool SigintScope::seen() { return sigintSeen != 0; }

}  // namespace qd::cli
