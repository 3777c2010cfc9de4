// Maneuver files: one cube per line, either a generating maneuver (with its length comment and
// an optional "//" name) or the 48 letters of the non-centre stickers. Lines are written with
// CR LF; on reading CR is ignored and a line ends at LF or at the end of the file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "cube/FaceCube.h"

namespace qd {

class CubeList;

// Longest line a maneuver file may hold, without its line end.
constexpr size_t kMaxManeuverLineLength = 298;

// The line that stores the entry: its generator ("   //" and the name after it, or a single
// blank), or when it has no maneuver its facelet line.
std::string maneuverFileLine(const FaceletCube& entry);
// The stickers as letters, a blank after every edge pair and corner triple; "N" for a sticker
// without colour.
std::string faceletLine(const Facelets& facelets);
// The whole file for the list.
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
  int lines = 0;  // lines read and added (or skipped as isomorphic)
};

// "Load Maneuvers..." for a chosen file: asks whether to discard the present cubes, then adds
// a cube per line. Throws FileError when the file cannot be opened (the list is unchanged) or
// read (the cubes read so far stay).
LoadResult loadManeuverFile(CubeList& list, const std::filesystem::path& file);
// The menu command: asks for the file first; nullopt when the dialog was cancelled or the file
// failed (the error is shown in an error box).
std::optional<LoadResult> LoadManeuvers(CubeList& list);

}  // namespace qd
