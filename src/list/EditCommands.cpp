#include "list/EditCommands.h"

#include <charconv>
#include <limits>
#include <string>

#include "cube/ManeuverText.h"
#include "cube/RandomCube.h"
#include "list/CubeList.h"
#include "list/SearchDrivers.h"
#include "platform/MainLoop.h"
#include "platform/Ui.h"
#include "settings/Options.h"

namespace qd {

namespace {

// Operations that add many cubes switch the isomorphism check off and restore it even when
// an add throws.
class IsomorphismCheckOff {
 public:
  explicit IsomorphismCheckOff(CubeList& list) : list_(list), saved_(list.isomorphismCheck) {
    list.isomorphismCheck = false;
  }
  ~IsomorphismCheckOff() { list_.isomorphismCheck = saved_; }
  IsomorphismCheckOff(const IsomorphismCheckOff&) = delete;
  IsomorphismCheckOff& operator=(const IsomorphismCheckOff&) = delete;

 private:
  CubeList& list_;
  const bool saved_;
};

// White, red, green, yellow, orange, blue on U, R, F, D, L, B, as 0x00BBGGRR.
constexpr uint32_t kWcaColors[6] = {0xFFFFFF, 0x0000FF, 0x008000, 0x00FFFF, 0x0080FF, 0xFF0000};
constexpr int kWcaStopAt = 21;
constexpr int kWcaScrambles = 5;

}  // namespace

std::optional<int> parseCubeCount(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range)
    return text.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  if (ec != std::errc()) return std::nullopt;
  return value;
}

int AddRandomCubes(CubeList& list) {
  const std::optional<std::string> text =
      list.ui().inputBox("Add Random Cubes", "Number of Random Cubes to add: ", "10");
  if (!text) return 0;
  const std::optional<int> parsed = parseCubeCount(*text);
  if (!parsed) {
    list.ui().messageBox("No valid number.", "", MsgIcon::None, MsgButtons::Ok);
    return 0;
  }
  int n = *parsed;
  if (n > kMaxRandomCubes) {
    list.ui().messageBox("Number too big. Only 100000 Random Cubes will be added.", "",
                         MsgIcon::None, MsgButtons::Ok);
    n = kMaxRandomCubes;
  }

  IsomorphismCheckOff off(list);
  FaceletCube& editor = list.editorCube();
  int added = 0;
  for (int i = 0; i < n; ++i) {
    makeRandomCube(editor, list.random());
    if (list.AddCube(editor, true, false, false, 0, list.options.useCenterFaceletTwists)) ++added;
    if ((i + 1) % 1000 == 0) list.loop().processPendingMessages();
  }
  if (n > 0) list.display().faceletEditorChanged(false);
  return added;
}

bool GenerateWcaScramble(CubeList& list, Options& options) {
  list.drivers();  // no solver, no scramble: fail before any change
  // The scramble replaces the list: unsaved cubes are not thrown away without a question, and
  // a No leaves colours and stop length as they were too.
  if (!list.ClearList(true)) return false;
  for (int face = 0; face < 6; ++face) options.colorScheme[face] = kWcaColors[face];
  options.stopAt = kWcaStopAt;

  IsomorphismCheckOff off(list);
  FaceletCube& editor = list.editorCube();
  for (int i = 0; i < kWcaScrambles; ++i) {
    makeRandomCube(editor, list.random());
    list.AddCube(editor, false, true, false, 0, false);
  }
  list.display().faceletEditorChanged(false);
  return true;
}

bool ExpandFirstCube(CubeList& list) {
  if (list.empty()) return false;
  // Turning a copy leaves the first entry as it was, the same as turning it and restoring its
  // facelets afterwards, and stays valid whatever an add does to the list.
  ListEntry turned(list.entry(0));

  IsomorphismCheckOff off(list);
  // The order in which IsIsomorphic visits the 48 symmetries: S_LR2 innermost, S_URF3 outermost.
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 2; ++b) {
      for (int c = 0; c < 4; ++c) {
        for (int d = 0; d < 2; ++d) {
          list.AddCube(turned, false, false, false, 0, turned.centerTwistMode != 0);
          turned.applyWholeCubeSymmetry(3);
        }
        turned.applyWholeCubeSymmetry(2);
      }
      turned.applyWholeCubeSymmetry(1);
    }
    turned.applyWholeCubeSymmetry(0);
  }
  list.display().repaint();
  return true;
}

}  // namespace qd
