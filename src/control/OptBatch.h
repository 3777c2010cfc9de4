// The autorun's thread limit and the threads per optimal search: the dialog "Define Maximum
// Autorun Thread Number" without widgets.
#pragma once

#include <array>
#include <optional>

namespace qd {

class IniFile;
struct Options;

class OptimalBatchForm {
 public:
  // The tags of RadioButton1 .. RadioButton6.
  static constexpr std::array<int, 6> kThreadButtons = {1, 2, 4, 8, 16, 32};

  // Shows and changes maxAutorunThreads of `options` (read from cube.ini at program start) and
  // writes changes to `ini`. Both must outlive the form.
  OptimalBatchForm(IniFile& ini, Options& options);

  // The tag of the checked button; none when the stored value is not one of them.
  std::optional<int> checkedButton() const;
  // A radio button: the limit becomes its tag and is written at once. std::out_of_range for a
  // tag no button has; IniError when cube.ini cannot be written (the limit is set anyway).
  void RadioButtonClick(int tag);

  // "Threads per optimal search": 0 (automatic) to kMaxOptimalThreads, written at once.
  // std::out_of_range for any other number (nothing changes); IniError when cube.ini cannot be
  // written (the number is set anyway).
  int optimalThreads() const;
  void setOptimalThreads(int threads);

 private:
  IniFile& ini_;
  Options& options_;
};

}  // namespace qd
