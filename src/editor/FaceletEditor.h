// The "Facelet Editor" page without its widgets: painting stickers on the editor cube, the move
// and reset buttons, typed maneuvers, the colour scheme and the centre-twist dialog. The page
// draws this state and forwards its mouse and button events here. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "cube/ColorScheme.h"

namespace qd {

class Canvas;
class FaceletCube;
class IniFile;
class RandomSource;
class Ui;

enum class EditorButton { Left, Right };

// The paint box's cursor: a paint bucket over stickers, a colour picker over centres.
enum class EditorCursor { Eimer, Pipette };

class FaceletEditor {
 public:
  static constexpr int kFaceletSize = 10;
  static constexpr int kPaintWidth = 332;
  static constexpr int kPaintHeight = 250;
  // The "Selected Color" square on the paint box, corners inclusive-exclusive as drawn.
  static constexpr int kColorBoxLeft = 228;
  static constexpr int kColorBoxTop = 150;
  static constexpr int kColorBoxRight = 293;
  static constexpr int kColorBoxBottom = 215;

  // "AutoFix Colors" is read from ini; cube is the editor cube the list also works on. The
  // pictures are drawn in `colors`, which "Customize Selected Color" changes; it must outlive
  // the editor.
  FaceletEditor(FaceletCube& cube, Ui& ui, IniFile& ini, ColorScheme& colors, RandomSource& random);

  // The facelet 0..53 under the paint-box point (x, y), or -1 outside every face.
  static int faceletAt(int x, int y);
  static EditorCursor cursorAt(int x, int y);

  // ---- paint box ----
  void FacePaintMouseDown(int x, int y, EditorButton button, bool shift, bool ctrl);
  // The editor cube and the selected-colour square.
  void FacePaintPaint(Canvas& canvas);

  // ---- "Apply Move" buttons, face 0..5 ----
  void MoveButtonClick(int face);
  void MoveButtonRightDown(int face);
  void MoveButtonRightUp(int face);
  // "R", or "R'" while the right button holds it down.
  std::string moveButtonCaption(int face) const;
  bool moveButtonHeld(int face) const { return held_[face]; }
  bool moveButtonsEnabled() const { return !centerDialogVisible; }
  // The add buttons as far as the editor is concerned (the tables decide too).
  bool addButtonsEnabled() const { return !centerDialogVisible; }

  // ---- "Reset To" ----
  void EmptyClick();
  void CleanClick();
  void RandomClick();

  // ---- other controls ----
  // "Apply" or Enter in the "Enter Maneuver" box: the text applied to the cube as it stands.
  // The text is read as every front end reads maneuvers (NotationReader.h): one that is no
  // maneuver, or holds no move, is refused with a message saying why; false then, and the cube
  // is unchanged.
  bool ApplyManeuverClick(const std::string& text);
  // "Customize Selected Color" confirmed with color (0x00BBGGRR): stored, written to cube.ini,
  // every picture repainted. IniError when cube.ini cannot be written.
  void CustomizeSelectedColor(uint32_t color);
  // "AutoFix Colors": written to cube.ini on every change.
  void AutoFixClick(bool checked);

  // ---- "Edit Center Twists" ----
  void OpenCenterTwists();
  // A radio button of the face's group: the centre's twist 0..3.
  void CenterTwistClick(int face, int twist);
  void CenterTwistsOk();
  // Hides the dialog without the Ok test, when the twists stop counting.
  void CloseCenterTwists() { closeCenterDialog(); }
  bool centerDialogVisible = false;
  // Ok is offered when the twists fit the corner permutation (their sum even exactly when it
  // is even), or while a corner is undefined and the parity still open.
  bool centerOkEnabled() const;

  // ---- notifications to the page ----
  std::function<void()> repaint;
  // Every cube picture of the list, after a colour change.
  std::function<void()> repaintList;
  // The centre-twist dialog is to be shown or hidden, or its Ok button changed.
  std::function<void()> centerDialogChanged;

  FaceletCube& cube;
  const ColorScheme& colors() const { return colors_; }
  int selectedColor = 0;
  // The right button's release also clicks the button; that click must not turn again.
  bool ignoreMoveClick = false;
  bool autoFix = true;

 private:
  void changed();
  void closeCenterDialog();

  Ui& ui_;
  IniFile& ini_;
  ColorScheme& colors_;
  RandomSource& random_;
  std::array<bool, 6> held_{};
};

}  // namespace qd
