#include "control/OptBatch.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "settings/CubeIni.h"

namespace qd {

int maxAutorunThreads = kDefaultAutorunThreads;

OptimalBatchForm::OptimalBatchForm(IniFile& ini) : ini_(ini) {
  maxAutorunThreads = readCubeIni(ini, CubeIniKey::AutorunThreads);
}

std::optional<int> OptimalBatchForm::checkedButton() const {
  if (std::find(kThreadButtons.begin(), kThreadButtons.end(), maxAutorunThreads) ==
      kThreadButtons.end())
    return std::nullopt;
  return maxAutorunThreads;
}

void OptimalBatchForm::RadioButtonClick(int tag) {
  if (std::find(kThreadButtons.begin(), kThreadButtons.end(), tag) == kThreadButtons.end())
    throw std::out_of_range("no thread number button has the tag " + std::to_string(tag));
  maxAutorunThreads = tag;
  writeCubeIni(ini_, CubeIniKey::AutorunThreads, tag);
}

}  // namespace qd
