#include "patterns/PatSearch.h"

namespace qd {

PatSearch::PatSearch(MainLoop& loop, const PatternSet& set, Report report)
    : Thread(loop), enumerator_(set), report_(std::move(report)) {}

PatSearch::~PatSearch() { terminateAndWait(); }

void PatSearch::execute() {
  enumerator_.run(
      [this](const FaceletCube& cube) {
        // The work cube does not change while the main thread copies it: this thread waits.
        synchronize([this, &cube] {
          if (!terminated()) report_(cube);
        });
      },
      [this] { return terminated(); });
}

}  // namespace qd
