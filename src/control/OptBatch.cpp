/*
 * Checks a new thread setting, puts it into the shared options and then writes it to cube.ini. The
 * check comes first, so a refused number reaches neither place.
 */
#include "control/OptBatch.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "settings/CubeIni.h"
#include "settings/Options.h"

namespace qd {

OptimalBatchForm::OptimalBatchForm(IniFile& ini, Options& options) : ini_(ini), options_(options) {}

std::optional<int> OptimalBatchForm::checkedButton() const {
  const int limit = options_.maxAutorunThreads;
  // A limit such as 3, read from cube.ini, matches no button; it stays in force and is not rounded
  // to a neighbour.
  if (std::find(kThreadButtons.begin(), kThreadButtons.end(), limit) == kThreadButtons.end())
    return std::nullopt;
  return limit;
}

void OptimalBatchForm::RadioButtonClick(int tag) {
  if (std::find(kThreadButtons.begin(), kThreadButtons.end(), tag) == kThreadButtons.end())
    throw std::out_of_range("no thread number button has the tag " + std::to_string(tag));
  options_.maxAutorunThreads = tag;
  writeCubeIni(ini_, CubeIniKey::AutorunThreads, tag);
}

int OptimalBatchForm::optimalThreads() const { return options_.optimalThreads; }

void OptimalBatchForm::setOptimalThreads(int threads) {
  // Zero passes because it stands for automatic; -1 and kMaxOptimalThreads + 1 are refused.
  if (threads < 0 || threads > kMaxOptimalThreads)
    throw std::out_of_range("threads per optimal search must be 0 (automatic) to " +
                            std::to_string(kMaxOptimalThreads));
  options_.optimalThreads = threads;
  writeCubeIni(ini_, CubeIniKey::OptimalThreads, threads);
}

}  // namespace qd
