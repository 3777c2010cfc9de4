// The "Symmetry Editor" page without its widgets: the symmetry type box and its box of
// subgroups of index 2, the 29 element buttons (pressed: the element is a symmetry of the
// cube; raised: it maps the cube to its inverse), "Selfinverse", the search options and the
// search that "Start Search" runs. The page shows this state and forwards its clicks here.
// Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "patterns/SymEnumerator.h"
#include "patterns/SymmetryTypes.h"

namespace qd {

class CubeList;
class MainLoop;
class SySearch;
class Thread;

class SymmetryEditor {
 public:
  SymmetryEditor(CubeList& list, MainLoop& loop);
  SymmetryEditor(const SymmetryEditor&) = delete;
  SymmetryEditor& operator=(const SymmetryEditor&) = delete;
  // A search still running is stopped first.
  ~SymmetryEditor();

  // ---- the type boxes ----
  // A type 0..32 of "Select one of the 33 Symmetry Types" was chosen.
  void CbSymmetriesChange(int type);
  // Entry 0.. of the lower box ("Subgroup of Index 2") was chosen; -1 for none.
  void CBASyChange(int index);
  int selectedType() const { return type_; }
  // The lower box's entries as table entries (0..34), in the order shown.
  const std::vector<int>& lowerBox() const { return lower_; }
  int lowerIndex() const { return lowerIndex_; }
  // "Type Info": the "Size:" and "Symmetries:" texts of the chosen type; empty while none is.
  const std::string& sizeText() const { return sizeText_; }
  const std::string& orderText() const { return orderText_; }

  // ---- the buttons ----
  // A click on button 0..28 toggles its pressed state, then the selection is recomputed.
  void SBSymmetriesClick(int button);
  bool pressed(int button) const { return pressed_.at(button); }
  bool raised(int button) const { return raised_.at(button); }
  bool selfInverse() const { return selfInverse_; }
  // "Selfinverse" was clicked to `checked`.
  void CSelfInverseClick(bool checked);
  // Every button released and flat, "Selfinverse" unchecked, recomputed.
  void BClearSymClick();

  // ---- "Show" ----
  void RBSymClick();   // "Symmetry Buttons"
  void RBASymClick();  // "AntiSymmetry Box"
  bool antiSymmetryShown() const { return showAnti_; }

  // ---- the button menu ----
  // Opening it on the button with `tag`: "Apply Symmetry to selected Cubes" needs a selection.
  void ApplySymPopUpPopup(int tag);
  bool applyItemEnabled() const { return applyEnabled_; }
  void MIUseAsAntiSymmetryClick();
  void MIApplySymToSelClick();

  // ---- transfer from the list ----
  // "Transfer Symmetry to Symmetry Editor" on the list's popupIndex entry. False (with a
  // message) for a cube with undefined stickers.
  bool MTransferSymClick();
  // The cube menu item and the click on a list entry transfer only while no search runs.
  bool transferEnabled() const { return !running(); }

  // ---- what the search reads ----
  SymSet h() const { return h_; }  // 0 until the first selection
  SymSet a() const { return a_; }
  SymSet normalizer() const { return normalizer_; }

  // ---- options ----
  // "Number of Colors" boxes 1..6.
  bool colorCountChecked(int n) const { return colorCounts_ >> n & 1; }
  void CBnClick(int n, bool checked);
  SymPermMode mode() const { return mode_; }
  // "Edges Odd" and "Corners Odd" check "Allow Isomorphics".
  void setMode(SymPermMode mode);
  bool exact = true;  // "Exactly this Symmetry" / "Allow higher Symmetry"
  bool noSelfInverse() const { return noSelfInverse_; }
  void CBSelfInverseClick(bool checked);  // "No Selfinverse"
  bool allowIsomorphics() const { return allowIsomorphics_; }
  // Stays checked while an odd mode is chosen.
  void CBIsomorphClick(bool checked);
  bool continuous = false;      // "Continuous"
  bool findGenerators = false;  // "Find Generators"

  // ---- the search ----
  // "Start Search": with no selection (or, with "AntiSymmetry Box" shown, no subgroup) it does
  // nothing. While it runs the button reads "Stop Search" and asks it to stop.
  void BRunSymClick();
  bool running() const { return search_ != nullptr; }
  std::string runButtonCaption() const;
  // The buttons, the type box and "Continuous" cannot change during a run.
  bool symmetryControlsEnabled() const { return !running(); }
  // The settings a search started now would use (the colour boxes made valid first).
  SymSearchSettings searchSettings();
  void stopAndWait();
  int cubesAdded() const { return cubesAdded_; }
  const SySearch* search() const { return search_.get(); }

  // ---- notifications to the page ----
  std::function<void()> changed;    // the controls changed
  std::function<void()> cubeAdded;  // a found cube was added to the list
  std::function<void()> showPage;   // a transfer wants the page shown
  std::function<void(const std::string&)> searchFailed;

 private:
  // The recompute step; clicked is the element a button click released, or -1.
  void recompute(int released);
  void releaseAllFlat();
  // No type chosen: the type box, the lower box and "Type Info" empty.
  void clearTypeSelection();
  void SymSearchDone(Thread& thread);
  void notify() {
    if (changed) changed();
  }

  CubeList& list_;
  MainLoop& loop_;
  int type_ = -1;
  std::vector<int> lower_;
  int lowerIndex_ = -1;
  std::string sizeText_, orderText_;
  std::array<bool, kSymmetryButtons> pressed_{};
  std::array<bool, kSymmetryButtons> raised_{};
  bool selfInverse_ = false;
  bool showAnti_ = false;
  int popupTag_ = -1;
  bool applyEnabled_ = false;
  SymSet h_ = 0, a_ = 0, normalizer_ = 0;
  uint8_t colorCounts_ = 0b110;
  SymPermMode mode_ = SymPermMode::FullCube;
  bool noSelfInverse_ = false;
  bool allowIsomorphics_ = false;
  std::unique_ptr<SySearch> search_;
  int cubesAdded_ = 0;
};

}  // namespace qd
