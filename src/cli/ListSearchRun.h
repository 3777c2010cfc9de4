// The pattern and symmetry commands run their search the same way: a thread that adds cubes to
// a list, a terminal progress bar, and Ctrl-C or a failed write of the streamed cubes ending it
// early with what was found kept.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "cli/TerminalProgress.h"
#include "platform/HeadlessMainLoop.h"

namespace qd::cli {

// Runs `search` (resumed here) until it finishes or `enough` says so. Returns true when
// `interrupted` (Ctrl-C) or the write error stopped it; rethrows what escaped the search.
template <typename Search>
bool runListSearch(
    std::ostream& err, HeadlessMainLoop& loop, Search& search, int steps,
    const std::string& caption, const std::optional<std::string>& writeError,
    const std::function<bool()>& interrupted,
    const std::function<bool()>& enough = [] { return false; }) {
  constexpr std::chrono::milliseconds kPollInterval{100};
  bool stopped = false;
  {
    TerminalProgress progress(err, TerminalProgress::stderrIsTerminal());
    progress.showProgress(0, steps, caption);
    search.resume();
    while (!loop.runUntil([&] { return search.finished() || enough(); }, kPollInterval)) {
      progress.setPosition(search.enumerator().progress());
      // A closed pipe ends the search as Ctrl-C does: nobody reads the rest.
      if ((interrupted() || writeError) && !search.terminated()) {
        stopped = true;
        search.terminate();
      }
    }
    if (enough()) search.terminate();
    search.waitFor();
    progress.setPosition(search.enumerator().progress());
    progress.finish();
  }
  if (search.fatalException()) std::rethrow_exception(search.fatalException());
  return stopped;
}

}  // namespace qd::cli
