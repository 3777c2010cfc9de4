/*
 * Writes a cube list as text and reads it back. Saving builds the whole text first, and the list
 * takes the new file name only once the write has succeeded. Loading cuts 64 KiB blocks into lines
 * at LF and hands each line to LineLoader, which adds a cube and then lets the main loop work, so
 * that ESC can set cancelRequested. The two menu commands put a dialog in front and turn a
 * FileError into an error box.
 */
#include "mainwindow/ManeuverFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cube/CubeDefs.h"
#include "cube/ManeuverText.h"
#include "mainwindow/CubeList.h"
#include "mainwindow/ListEntry.h"
#include "mainwindow/ListFile.h"
#include "platform/MainLoop.h"
#include "platform/Ui.h"

namespace qd {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Gives the cubes of a maneuver file to the list one line at a time.
class LineLoader {
 public:
  LineLoader(CubeList& list, const std::filesystem::path& file) : list_(list), file_(file) {}

  // False when loading is to stop (ESC).
  bool addLine(const std::string& line) {
    const FaceletCube parsed(line);
    const bool savedCheck = list_.isomorphismCheck;
    // AddCube runs under the loading option instead of the list's own setting; both ways out below
    // put the old value back.
    list_.isomorphismCheck = list_.options.skipIsomorphicsWhenLoading;
    try {
      list_.AddCube(parsed, false, false, false, 0, list_.options.useCenterFaceletTwists);
    } catch (...) {
      list_.isomorphismCheck = savedCheck;
      throw;
    }
    list_.isomorphismCheck = savedCheck;
    ++lines_;
    list_.setCaption("loading cube " + std::to_string(lines_) + ", press ESC to cancel... " +
                     captionFor(file_));
    // ESC is noticed while the pending messages run, so the flag is read only after them. The
    // current line has already been handled and counted by then.
    list_.loop().processPendingMessages();
    return !list_.cancelRequested;
  }

  int lines() const { return lines_; }

 private:
  CubeList& list_;
  const std::filesystem::path& file_;
  int lines_ = 0;
};

// Step 2 of loading: true when loading may go on.
bool discardPresentCubes(CubeList& list) {
  if (list.empty()) return true;
  const MsgAnswer answer = list.ui().messageBox(std::string(messageText[11]), "", MsgIcon::Question,
                                                MsgButtons::YesNoCancel);
  // No keeps the present cubes, and the new ones are added to them; only Cancel stops here.
  if (answer == MsgAnswer::Cancel) return false;
  if (answer == MsgAnswer::No) return true;
  // After Yes, every cube with neither a solver nor an optimal maneuver is asked about. Nothing is
  // closed until all answers are in, so a refusal at the third such cube still leaves all cubes in
  // place.
  for (int i = 0; i < list.count(); ++i) {
    const FaceletCube& e = list.entry(i);
    if (!e.solverManeuver.empty() || !e.optimalManeuver.empty()) continue;
    if (list.ui().messageBox(std::string(messageText[5]), kListTitle, MsgIcon::Question,
                             MsgButtons::YesNo) != MsgAnswer::Yes)
      return false;
  }
  list.CloseList();
  list.display().hideRowControls();
  list.modified = false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Saving

std::string faceletLine(const Facelets& facelets) {
  // 24 edge letters with 12 blanks and 24 corner letters with 8 blanks make 68 characters, the
  // last one a blank.
  std::string line;
  for (int i = 0; i < 48; ++i) {
    const uint8_t v = facelets[faceletStringOrder[i]];
    // A hatched sticker is written as its plain colour: kHatched + 2 gives the same letter as 2,
    // so the hatching is not kept in the file.
    if (v < 6)
      line += faceLetter(v);
    else if (v >= kHatched && v < kMarkerFacelet)
      line += faceLetter(v - kHatched);
    else
      line += 'N';
    // Edge pairs take the first 24 letters, corner triples the rest.
    if (i < 24 ? i % 2 == 1 : (i - 24) % 3 == 2) line += ' ';
  }
  return line;
}

std::string maneuverFileLine(const FaceletCube& entry) {
  const std::string& solving = bestSolvingManeuver(entry);
  if (solving.empty()) return faceletLine(entry.facelets);
  // The file holds the way to the cube, not the way back: a cube solved by R U is stored as U' R'.
  std::string line = invertManeuverText(solving);
  line += entry.name.empty() ? " " : "   //" + entry.name;
  return line;
}

std::string maneuverFileText(const CubeList& list) {
  std::string text;
  for (int i = 0; i < list.count(); ++i) text += maneuverFileLine(list.entry(i)) + "\r\n";
  return text;
}

void saveManeuverFile(CubeList& list, const std::filesystem::path& file) {
  writeFileReplacing(file, maneuverFileText(list));
  list.currentFileName = file;
  list.modified = false;
  list.resetCaption();
}

bool SaveManeuvers(CubeList& list) {
  std::optional<std::filesystem::path> file =
      list.ui().saveFileDialog("Save Maneuvers", "Maneuver Textfile (*.txt)");
  if (!file) return false;
  // Only a name without an extension is completed: "cubes" becomes "cubes.txt", "cubes.dat" stays.
  if (!file->has_extension()) file->replace_extension(".txt");
  try {
    saveManeuverFile(list, *file);
  } catch (const FileError& e) {
    list.ui().messageBox(e.what(), "Error", MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Loading

LoadResult loadManeuverFile(CubeList& list, const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    throw FileError(fileErrorText("open", file, "it is a folder"));
  errno = 0;
  FilePtr in(std::fopen(file.c_str(), "rb"));
  if (!in) throw FileError(fileErrorText("open", file, std::strerror(errno)));
  list.currentFileName = file;

  LoadResult result;
  if (!discardPresentCubes(list)) {
    result.outcome = LoadOutcome::Declined;
    return result;
  }

  // Cleared after the questions, so an earlier ESC cannot end this load.
  list.cancelRequested = false;
  list.setCaption("loading, press ESC to cancel... " + captionFor(file));
  LineLoader loader(list, file);
  const auto finish = [&](LoadOutcome outcome) {
    list.resetCaption();
    result.outcome = outcome;
    result.lines = loader.lines();
    return result;
  };

  // Kept across blocks, so a line cut by the end of a block goes on in the next one.
  std::string line;
  char block[1 << 16];
  for (;;) {
    const size_t n = std::fread(block, 1, sizeof block, in.get());
    if (n == 0) {
      // fread gives 0 both at the end and on an error. The reason is copied before other calls can
      // change errno.
      if (std::ferror(in.get())) {
        const std::string reason = std::strerror(errno);
        list.resetCaption();
        throw FileError(fileErrorText("read", file, reason));
      }
      break;
    }
    for (size_t i = 0; i < n; ++i) {
      const char c = block[i];
      if (c == '\r') continue;
      if (c != '\n') {
        line += c;
        // Tested at each character, so 298 pass and the 299th stops the load. CR is not counted,
        // and the cubes of earlier lines stay in the list.
        if (line.size() > kMaxManeuverLineLength) {
          list.ui().messageBox("No valid Input. Loading aborted.", "", MsgIcon::None,
                               MsgButtons::Ok);
          return finish(LoadOutcome::LineTooLong);
        }
        continue;
      }
      if (!loader.addLine(line)) return finish(LoadOutcome::Cancelled);
      line.clear();
    }
  }
  // A last line without LF still counts; the empty rest after a final LF does not.
  if (!line.empty() && !loader.addLine(line)) return finish(LoadOutcome::Cancelled);
  return finish(LoadOutcome::Loaded);
}

std::optional<LoadResult> LoadManeuvers(CubeList& list) {
  const std::optional<std::filesystem::path> file =
      list.ui().openFileDialog("Load Maneuvers", "Maneuver Textfile (*.txt);;All files (*.*)");
  if (!file) return std::nullopt;
  try {
    return loadManeuverFile(list, *file);
  } catch (const FileError& e) {
    list.ui().messageBox(e.what(), "Error", MsgIcon::Error, MsgButtons::Ok);
    return std::nullopt;
  }
}

}  // namespace qd
