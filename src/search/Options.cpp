#include "search/Options.h"

namespace qd {

std::atomic<int> stopAt{kDefaultStopAt};
bool useTripleSearch = kDefaultTripleSearch;
bool useFastSearch = kDefaultFastSearch;
int autoTime = kDefaultAutoTime;
bool freeThreadsImmediately = false;

TwoPhaseMode currentTwoPhaseMode() {
  return useFastSearch     ? TwoPhaseMode::kFast
         : useTripleSearch ? TwoPhaseMode::kTriple
                           : TwoPhaseMode::kClassic;
}

}  // namespace qd
