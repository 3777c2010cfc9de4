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

class DisplayHold {
 public:
  explicit DisplayHold(CubeList& list) : list_(list) { list.holdDisplay(); }
  ~DisplayHold() { list_.releaseDisplay(); }
  DisplayHold(const DisplayHold&) = delete;
  DisplayHold& operator=(const DisplayHold&) = delete;

 private:
  CubeList& list_;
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
  const auto progress = [n](int done) {
    return "Adding random cubes: " + std::to_string(done) + " of " + std::to_string(n) +
           ". Press ESC to stop.";
  };
  CubeList::LongOperation busy(list, progress(0));
  int added = 0;
  {
    // One redraw per thousand cubes rather than one per cube.
    const DisplayHold hold(list);
    list.cancelRequested = false;
    for (int i = 0; i < n; ++i) {
      makeRandomCube(editor, list.random());
      if (list.AddCube(editor, true, false, false, 0, list.options.useCenterFaceletTwists)) ++added;
      if ((i + 1) % 1000 == 0 && i + 1 < n) {
        busy.setText(progress(i + 1));
        list.display().updateGeometry();
        list.display().repaint();
        list.loop().processPendingMessages();
        if (list.cancelRequested) break;
      }
    }
    list.cancelRequested = false;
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

bool WcaScramble::GenerateWcaScramble1Click() {
  // A second scramble while the first is searched keeps the stop length of before the first.
  const bool wasPending = pending();
  if (!wasPending) userStopAt_ = options_.stopAt.load();
  bool made = false;
  try {
    made = GenerateWcaScramble(list_, options_);
  } catch (...) {
    // A search that failed to start: the cubes added before it still get their stop length
    // back when they are done, or at once.
    watchScrambles();
    throw;
  }
  if (!made) {
    if (!wasPending) userStopAt_.reset();
    return false;
  }
  watchScrambles();
  return true;
}

void WcaScramble::watchScrambles() {
  scrambles_.clear();
  for (int i = 0; i < list_.count(); ++i) scrambles_.insert(&list_.entry(i));
  searchEnded();  // nothing may be left to wait for
}

void WcaScramble::searchEnded() {
  if (!userStopAt_) return;
  // Only addresses are compared: an entry that was removed is not touched.
  for (int i = 0; i < list_.count(); ++i) {
    const ListEntry& e = list_.entry(i);
    if (e.running && scrambles_.count(&e) > 0) return;
  }
  if (options_.stopAt.load() == kWcaStopAt) options_.stopAt = *userStopAt_;
  userStopAt_.reset();
  scrambles_.clear();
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
