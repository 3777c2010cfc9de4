// The autorun's thread limit and its dialog "Define Maximum Autorun Thread Number" without
// widgets.
#pragma once

#include <array>
#include <optional>

namespace qd {

class IniFile;

// The autoruns start a search only while the process has fewer threads than this plus one.
extern int maxAutorunThreads;
constexpr int kDefaultAutorunThreads = 8;

class OptimalBatchForm {
 public:
  // The tags of RadioButton1 .. RadioButton6.
  static constexpr std::array<int, 6> kThreadButtons = {1, 2, 4, 8, 16, 32};

  // At program start: maxAutorunThreads from cube.ini.
  explicit OptimalBatchForm(IniFile& ini);

  // The tag of the checked button; none when the stored value is not one of them.
  std::optional<int> checkedButton() const;
  // A radio button: the limit becomes its tag and is written at once. std::out_of_range for a
  // tag no button has; IniError when cube.ini cannot be written (the limit is set anyway).
  void RadioButtonClick(int tag);

 private:
  IniFile& ini_;
};

}  // namespace qd
