#include "control/TwoPhaseOptions.h"

#include <stdexcept>
#include <string>

#include "settings/CubeIni.h"
#include "settings/IniFile.h"
#include "settings/Options.h"

namespace qd {

TwoPhaseOptionForm::TwoPhaseOptionForm(IniFile& ini, Options& options)
    : ini_(ini), options_(options) {}

std::optional<int> TwoPhaseOptionForm::checkedStopAtButton() const {
  const int s = options_.stopAt.load();
  if (s < kFirstStopAtButton || s > kLastStopAtButton) return std::nullopt;
  return s;
}

bool TwoPhaseOptionForm::tripleSearchChecked() const { return options_.useTripleSearch; }

bool TwoPhaseOptionForm::fastSearchChecked() const { return options_.useFastSearch; }

int TwoPhaseOptionForm::autoTimeInterval() const { return options_.autoTime; }

void TwoPhaseOptionForm::StopAtButtonClick(int tag) {
  if (tag < kFirstStopAtButton || tag > kLastStopAtButton)
    throw std::out_of_range("no stop length button has the tag " + std::to_string(tag));
  options_.stopAt = tag;
  writeCubeIni(ini_, CubeIniKey::StopAt, tag);
}

void TwoPhaseOptionForm::CheckBox1Click(bool checked) {
  options_.useTripleSearch = checked;
  writeCubeIni(ini_, CubeIniKey::TripleSearch, checked ? 1 : 0);
}

void TwoPhaseOptionForm::FastSearchClick(bool checked) {
  options_.useFastSearch = checked;
  writeCubeIni(ini_, CubeIniKey::FastSearch, checked ? 1 : 0);
}

}  // namespace qd
