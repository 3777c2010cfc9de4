// What a search made for the window reads of its options: the shared stop length, "Free
// Threads immediately" and "Use Huge Optimal Solver".
#pragma once

#include "search/Search.h"
#include "settings/Options.h"

namespace qd {

inline IdaSettings searchSettingsOf(const Options& options) {
  IdaSettings settings;
  settings.stopAt = options.stopAt.share();
  settings.freeOnTerminate = options.freeThreadsImmediately;
  settings.useBigTables = options.useBigTables;
  settings.useStrongTables = options.useStrongTables;
  return settings;
}

}  // namespace qd
