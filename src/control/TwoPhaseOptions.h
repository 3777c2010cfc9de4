// The "Two-Phase-Algorithm" options dialog without its widgets: the state its controls show
// and what a click changes. The options themselves are the globals of search/Options.h.
#pragma once

#include <optional>

namespace qd {

class IniFile;

class TwoPhaseOptionForm {
 public:
  // The stop lengths the radio buttons "18 moves" .. "25 moves" offer; each button's tag.
  static constexpr int kFirstStopAtButton = 18;
  static constexpr int kLastStopAtButton = 25;

  // At program start: stopAt, "Use Triple Search", the fast search and autoTime from cube.ini.
  explicit TwoPhaseOptionForm(IniFile& ini);

  // The tag of the checked radio button; none when stopAt is not one of them.
  std::optional<int> checkedStopAtButton() const;
  bool tripleSearchChecked() const;
  // "Fast (six orientations)": takes precedence over "Use Triple Search" while checked.
  bool fastSearchChecked() const;
  // The batch timer interval of the two-phase autorun, in milliseconds.
  int autoTimeInterval() const;

  // A radio button: stopAt becomes its tag and is written at once. std::out_of_range for a
  // tag that no button has. IniError when cube.ini cannot be written (stopAt is set anyway).
  void StopAtButtonClick(int tag);
  // "Use Triple Search": the option follows the box and is written at once.
  void CheckBox1Click(bool checked);
  // "Fast (six orientations)": the option follows the box and is written at once (FastSearch).
  void FastSearchClick(bool checked);

 private:
  IniFile& ini_;
};

}  // namespace qd
