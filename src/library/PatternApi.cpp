// The pattern search of the library: the worker of the "Pattern Editor" page on a main loop of
// the caller's own.
#include <quadrelle/quadrelle.h>

#include <exception>
#include <new>

#include "library/CubeAccess.h"
#include "library/WorkerRun.h"
#include "patterns/PatSearch.h"
#include "patterns/PatternText.h"
#include "platform/HeadlessMainLoop.h"

namespace quadrelle {

Expected<int64_t> searchPatterns(const std::vector<std::string>& patterns, bool continuous,
                                 const CubeCallback& found, const PollCallback& poll) {
  qd::PatternSet set;
  try {
    set = qd::patternSetFromTexts(patterns, continuous);
  } catch (const qd::PatternTextError& e) {
    return Error{ErrorCode::kBadArgument, e.what()};
  }
  int64_t count = 0;
  bool enough = false;
  try {
    qd::HeadlessMainLoop loop;
    // Runs on this thread while the worker waits, so the callback needs no lock.
    qd::PatSearch search(loop, set, [&](const qd::FaceletCube& cube) {
      if (enough) return;
      ++count;
      if (found && !found(CubeAccess::make(cube))) enough = true;
    });
    runWorkerToEnd(loop, search, enough, poll);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    return Error{ErrorCode::kSearchFailed, e.what()};
  }
  return count;
}

}  // namespace quadrelle
