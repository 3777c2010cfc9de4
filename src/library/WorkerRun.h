// Runs a page's search worker (pattern or symmetry search) on a main loop of the caller's
// thread until it finishes or the caller has had enough, then stops it and passes on what
// ended the worker abnormally.
#pragma once

#include <quadrelle/quadrelle.h>

#include <exception>

#include "platform/HeadlessMainLoop.h"

namespace quadrelle {

// `enough` is set by the search's own callback (the caller's found() said stop) or here when
// poll() says stop.
template <class Worker>
void runWorkerToEnd(qd::HeadlessMainLoop& loop, Worker& search, bool& enough,
                    const PollCallback& poll) {
  search.resume();
  loop.runUntil([&] {
    if (!enough && poll && !poll()) enough = true;
    return search.finished() || enough;
  });
  search.terminate();
  search.waitFor();
  if (search.fatalException()) std::rethrow_exception(search.fatalException());
}

}  // namespace quadrelle
