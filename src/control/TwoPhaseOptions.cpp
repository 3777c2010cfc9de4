#include "control/TwoPhaseOptions.h"

#include <stdexcept>
#include <string>

#include "search/Options.h"
#include "settings/CubeIni.h"
#include "settings/IniFile.h"

namespace qd {

TwoPhaseOptionForm::TwoPhaseOptionForm(IniFile& ini) : ini_(ini) {
  stopAt = readCubeIni(ini, CubeIniKey::StopAt);
  useTripleSearch = readCubeIni(ini, CubeIniKey::TripleSearch) != 0;
  useFastSearch = readCubeIni(ini, CubeIniKey::FastSearch) != 0;
  autoTime = readCubeIni(ini, CubeIniKey::AutoTime);
}

std::optional<int> TwoPhaseOptionForm::checkedStopAtButton() const {
  const int s = stopAt.load();
  if (s < kFirstStopAtButton || s > kLastStopAtButton) return std::nullopt;
  return s;
}

bool TwoPhaseOptionForm::tripleSearchChecked() const { return useTripleSearch; }

bool TwoPhaseOptionForm::fastSearchChecked() const { return useFastSearch; }

int TwoPhaseOptionForm::autoTimeInterval() const { return autoTime; }

void TwoPhaseOptionForm::StopAtButtonClick(int tag) {
  if (tag < kFirstStopAtButton || tag > kLastStopAtButton)
    throw std::out_of_range("no stop length button has the tag " + std::to_string(tag));
  stopAt = tag;
  writeCubeIni(ini_, CubeIniKey::StopAt, tag);
}

void TwoPhaseOptionForm::CheckBox1Click(bool checked) {
  useTripleSearch = checked;
  writeCubeIni(ini_, CubeIniKey::TripleSearch, checked ? 1 : 0);
}

void TwoPhaseOptionForm::FastSearchClick(bool checked) {
  useFastSearch = checked;
  writeCubeIni(ini_, CubeIniKey::FastSearch, checked ? 1 : 0);
}

}  // namespace qd
