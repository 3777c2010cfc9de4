// Maneuver files: one cube per line, either a generating maneuver (with its length comment and
// an optional "//" name) or the 48 letters of the non-centre stickers. Lines are written with
// CR LF; on reading a line ends at CR, LF or CR LF alike, or at the end of the file. (CR bytes
// were once skipped wherever they stood, which ran the lines of a CR-only file into one cube.)
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "list/ListEntry.h"

namespace qd {

class CubeList;

// Longest line a maneuver file may hold, without its line end. Far above any line of a real
// list (a long maneuver with a name); longer ones mean the file is no maneuver file. The
// writer keeps to it as well, so every file written can be read back.
constexpr size_t kMaxManeuverLineLength = 65536;

// The line that stores the entry: its generator ("   //" and the name after it, or a single
// blank), or when it has no maneuver its facelet line.
std::string maneuverFileLine(const ListEntry& entry);
// A non-blank line that is neither a facelet line nor holds a move: it loads as the solved
// cube, which is worth telling. A comment alone ("(0f)") and a name alone ("//name") are
// solved cubes written on purpose.
bool holdsNoCube(std::string_view line);
// The stickers as letters, a blank after every edge pair and corner triple; "N" for a sticker
// without colour.
std::string faceletLine(const Facelets& facelets);
// The whole file for the list. Throws FileError when an entry's line would be longer than
// kMaxManeuverLineLength.
std::string maneuverFileText(const CubeList& list);

// Writes the list to file and marks it saved under that name. Throws FileError.
void saveManeuverFile(CubeList& list, const std::filesystem::path& file);
// "Save Maneuvers...": asks for the file, saves; a failure is shown in an error box. True when
// the list was saved.
bool SaveManeuvers(CubeList& list);

enum class LoadOutcome {
  Loaded,       // every line was read
  Declined,     // a question before loading was not answered Yes; the list is unchanged
  Cancelled,    // ESC stopped loading after a line
  LineTooLong,  // loading stopped at a line longer than kMaxManeuverLineLength
};

struct LoadResult {
  LoadOutcome outcome = LoadOutcome::Loaded;
  int lines = 0;                 // lines read and added (or skipped as isomorphic)
  int badLine = 0;               // LineTooLong: the line (from 1) that is too long
  std::vector<int> noCubeLines;  // lines (from 1) that held no cube, see holdsNoCube
  // Lines (from 1) that hold a cube but would say another one as typed text, see
  // readsOtherwiseAsTyped; the lines of noCubeLines are not repeated here.
  std::vector<int> otherAsTypedLines;
};

// "Load Maneuvers..." for a chosen file: reads the whole file, asks whether to discard the
// present cubes, then adds a cube per line. A file with a line that is too long changes
// nothing (LineTooLong, nothing asked). Reports nothing itself: the caller tells the user (see
// LoadManeuvers). Throws FileError when the file cannot be opened or read; the list is
// unchanged then.
LoadResult loadManeuverFile(CubeList& list, const std::filesystem::path& file);
// The same for the bytes of a file already in memory: the list takes `file` as its file name,
// nothing is read from it.
LoadResult loadManeuverText(CubeList& list, std::string_view contents,
                            const std::filesystem::path& file);

// "3 lines held no cube and were read as the solved cube: lines 4, 9, 12" (the first few
// numbers when there are many); empty for no lines.
std::string noCubeReport(const std::vector<int>& lines);
// A maneuver line that the typed notation (readManeuver) reads without fault as another cube
// than the file's own reading does: "r U R'" (the file skips the wide move), "[R, U]", "x R".
bool readsOtherwiseAsTyped(std::string_view line);
// "2 lines were read as maneuver files are, ...: lines 1, 2"; empty for no lines.
std::string otherAsTypedReport(const std::vector<int>& lines);
// "Line 7 is longer than 65536 characters."
std::string lineTooLongText(int line);
// The menu command: asks for the file first, then loads it and shows what went wrong: a line
// too long, lines without a cube. nullopt when the dialog was cancelled or the file failed
// (the error is shown in an error box).
std::optional<LoadResult> LoadManeuvers(CubeList& list);
// The same for a file chosen elsewhere (`quadrelle FILE`, a file manager): loads it and shows
// what went wrong. nullopt when the file failed (the error is shown in an error box).
std::optional<LoadResult> LoadManeuversFrom(CubeList& list, const std::filesystem::path& file);

}  // namespace qd
