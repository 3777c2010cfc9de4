#include "search/Options.h"

namespace qd {

std::atomic<int> stopAt{kDefaultStopAt};
bool useTripleSearch = kDefaultTripleSearch;
int autoTime = kDefaultAutoTime;
bool freeThreadsImmediately = false;

}  // namespace qd
