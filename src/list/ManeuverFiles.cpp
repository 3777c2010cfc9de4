#include "list/ManeuverFiles.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cube/CubeDefs.h"
#include "cube/ManeuverText.h"
#include "cube/Notation.h"
#include "cube/NotationReader.h"
#include "list/CubeList.h"
#include "list/ListEntry.h"
#include "platform/AtomicFile.h"
#include "platform/MainLoop.h"
#include "platform/Messages.h"
#include "platform/Ui.h"

namespace qd {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Progress is shown, and pending messages (ESC, repaints) handled, after the first line and
// then every this many lines or this often, whichever comes first: once per line made loading
// 200,000 lines take minutes.
constexpr int kProgressLines = 1000;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// Gives the cubes of a maneuver file to the list one line at a time.
class LineLoader {
 public:
  LineLoader(CubeList& list, const std::filesystem::path& file) : list_(list), file_(file) {
    list_.holdDisplay();
  }
  ~LineLoader() { list_.releaseDisplay(); }
  LineLoader(const LineLoader&) = delete;
  LineLoader& operator=(const LineLoader&) = delete;

  // False when loading is to stop (ESC).
  bool addLine(const std::string& line) {
    const ListEntry parsed(line);
    const bool savedCheck = list_.isomorphismCheck;
    list_.isomorphismCheck = list_.options.skipIsomorphicsWhenLoading;
    try {
      list_.AddCube(parsed, false, false, false, 0, list_.options.useCenterFaceletTwists);
    } catch (...) {
      list_.isomorphismCheck = savedCheck;
      throw;
    }
    list_.isomorphismCheck = savedCheck;
    ++lines_;
    if (lines_ == 1 || lines_ % kProgressLines == 0 ||
        std::chrono::steady_clock::now() - lastProgress_ >= kProgressInterval) {
      showProgress();
      list_.loop().processPendingMessages();
    }
    return !list_.cancelRequested;
  }

  // The caption shows the last count before it is reset.
  void finish() {
    if (shown_ != lines_) showProgress();
  }

  int lines() const { return lines_; }

 private:
  void showProgress() {
    list_.setCaption("loading cube " + std::to_string(lines_) + ", press ESC to cancel... " +
                     captionFor(file_));
    list_.display().updateGeometry();
    list_.display().repaint();
    shown_ = lines_;
    lastProgress_ = std::chrono::steady_clock::now();
  }

  CubeList& list_;
  const std::filesystem::path& file_;
  int lines_ = 0;
  int shown_ = 0;
  std::chrono::steady_clock::time_point lastProgress_ = std::chrono::steady_clock::now();
};

// The lines of a maneuver file, split at CR, LF and CR LF; badLine is the first line that is
// longer than kMaxManeuverLineLength (the lines after it are not read).
struct FileLines {
  std::vector<std::string> lines;
  int badLine = 0;
};

// Takes the bytes of a file block by block, so a file need not be held twice.
class LineSplitter {
 public:
  // False once a line is too long: nothing more need be read.
  bool add(std::string_view block) {
    for (const char c : block) {
      const bool crLf = afterCr_ && c == '\n';
      afterCr_ = c == '\r';
      if (crLf) continue;  // the LF of a CR LF: the line ended at its CR
      if (c == '\r' || c == '\n') {
        r_.lines.push_back(std::move(line_));
        line_.clear();
        continue;
      }
      line_ += c;
      if (line_.size() > kMaxManeuverLineLength) {
        r_.badLine = static_cast<int>(r_.lines.size()) + 1;
        return false;
      }
    }
    return true;
  }

  FileLines finish() {
    // A last line without a line end still counts; the empty rest after a final one does not.
    if (r_.badLine == 0 && !line_.empty()) r_.lines.push_back(std::move(line_));
    return std::move(r_);
  }

 private:
  FileLines r_;
  std::string line_;
  bool afterCr_ = false;
};

FileLines readLines(std::FILE* in, const std::filesystem::path& file) {
  LineSplitter splitter;
  char block[1 << 16];
  for (;;) {
    const size_t n = std::fread(block, 1, sizeof block, in);
    if (n == 0) {
      if (std::ferror(in)) throw FileError(fileErrorText("read", file, std::strerror(errno)));
      break;
    }
    if (!splitter.add(std::string_view(block, n))) break;
  }
  return splitter.finish();
}

// Asks whether the cubes in the list may be discarded before a file is loaded; true when
// loading may go on.
bool discardPresentCubes(CubeList& list) {
  if (list.empty()) return true;
  const MsgAnswer answer =
      list.ui().messageBox(std::string(messageText(Message::kDiscardBeforeLoading)), "",
                           MsgIcon::Question, MsgButtons::YesNoCancel);
  if (answer == MsgAnswer::Cancel) return false;
  if (answer == MsgAnswer::No) return true;
  for (int i = 0; i < list.count(); ++i) {
    const ListEntry& e = list.entry(i);
    if (!e.solverManeuver.empty() || !e.optimalManeuver.empty()) continue;
    if (list.ui().messageBox(std::string(messageText(Message::kDiscardPatternsWithoutGenerators)),
                             kListTitle, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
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
  std::string line;
  for (int i = 0; i < 48; ++i) {
    const uint8_t v = facelets[faceletStringOrder[i]];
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

std::string maneuverFileLine(const ListEntry& entry) {
  const std::string& solving = bestSolvingManeuver(entry);
  if (solving.empty()) return faceletLine(entry.facelets);
  std::string line = invertManeuverText(solving);
  line += entry.name.empty() ? " " : "   //" + entry.name;
  return line;
}

bool holdsNoCube(std::string_view line) {
  const std::string_view text = trimmed(line);
  const std::string_view generator = trimmed(text.substr(0, text.find("//")));
  if (generator.empty() || ListEntry::isFaceletLine(generator) || moveCount(generator) > 0)
    return false;
  const std::string_view comment = commentPart(generator);
  const bool commentOnly = comment.size() == generator.size() && comment.back() == ')';
  return !commentOnly;
}

std::string maneuverFileText(const CubeList& list) {
  std::string text;
  for (int i = 0; i < list.count(); ++i) {
    const std::string line = maneuverFileLine(list.entry(i));
    if (line.size() > kMaxManeuverLineLength)
      throw FileError("Cube " + std::to_string(i + 1) + " cannot be saved: its line would be " +
                      std::to_string(line.size()) + " characters long, more than the " +
                      std::to_string(kMaxManeuverLineLength) + " a maneuver file may hold.");
    text += line + "\r\n";
  }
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

namespace {

LoadResult loadLines(CubeList& list, const FileLines& contents, const std::filesystem::path& file) {
  LoadResult result;
  if (contents.badLine > 0) {
    result.outcome = LoadOutcome::LineTooLong;
    result.badLine = contents.badLine;
    return result;
  }
  if (!discardPresentCubes(list)) {
    result.outcome = LoadOutcome::Declined;
    return result;
  }

  // A file read whole into an empty list is what the list now holds: nothing to save. Appended
  // cubes, a cancelled load or skipped isomorphic cubes leave the list differing from its file.
  const bool intoEmptyList = list.empty();
  list.currentFileName = file;
  list.cancelRequested = false;
  list.setCaption("loading, press ESC to cancel... " + captionFor(file));
  {
    const CubeList::LongOperation busy(list, "Loading cubes. Press ESC to cancel.");
    LineLoader loader(list, file);
    for (const std::string& line : contents.lines) {
      if (holdsNoCube(line))
        result.noCubeLines.push_back(loader.lines() + 1);
      else if (readsOtherwiseAsTyped(line))
        result.otherAsTypedLines.push_back(loader.lines() + 1);
      if (!loader.addLine(line)) {
        result.outcome = LoadOutcome::Cancelled;
        break;
      }
    }
    loader.finish();
    result.lines = loader.lines();
  }
  if (intoEmptyList && result.outcome == LoadOutcome::Loaded && list.count() == result.lines)
    list.modified = false;
  list.resetCaption();
  return result;
}

}  // namespace

LoadResult loadManeuverFile(CubeList& list, const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    throw FileError(fileErrorText("open", file, "it is a folder"));
  errno = 0;
  FilePtr in(std::fopen(file.c_str(), "rb"));
  if (!in) throw FileError(fileErrorText("open", file, std::strerror(errno)));
  // The whole file is read before anything changes, so a file that cannot be loaded to its
  // end leaves the list, its file name and the caption as they were.
  const FileLines contents = readLines(in.get(), file);
  in.reset();
  return loadLines(list, contents, file);
}

LoadResult loadManeuverText(CubeList& list, std::string_view contents,
                            const std::filesystem::path& file) {
  LineSplitter splitter;
  splitter.add(contents);
  return loadLines(list, splitter.finish(), file);
}

namespace {

std::string lineNumbers(std::string text, const std::vector<int>& lines) {
  constexpr size_t kShown = 10;
  for (size_t i = 0; i < lines.size() && i < kShown; ++i)
    text += (i ? ", " : "") + std::to_string(lines[i]);
  if (lines.size() > kShown) text += " and " + std::to_string(lines.size() - kShown) + " more";
  return text;
}

}  // namespace

std::string noCubeReport(const std::vector<int>& lines) {
  if (lines.empty()) return {};
  const bool one = lines.size() == 1;
  return lineNumbers(std::to_string(lines.size()) +
                         (one ? " line held no cube and was read as the solved cube: line "
                              : " lines held no cube and were read as the solved cube: lines "),
                     lines);
}

bool readsOtherwiseAsTyped(std::string_view line) {
  const std::string_view text = trimmed(line);
  const std::string_view generator = trimmed(text.substr(0, text.find("//")));
  if (generator.empty() || ListEntry::isFaceletLine(generator)) return false;
  const ReadManeuver typed = readManeuver(generator);
  if (!typed.fault.empty() || !typed.hasMoves) return false;
  return typed.cube().facelets != readManeuverLine(line).cube.facelets;
}

std::string otherAsTypedReport(const std::vector<int>& lines) {
  if (lines.empty()) return {};
  const bool one = lines.size() == 1;
  return lineNumbers(
      std::to_string(lines.size()) + (one ? " line was" : " lines were") +
          " read as maneuver files are, which skip wide turns, slices, rotations, brackets and "
          "the counts of groups; typed, " +
          (one ? "it says" : "they say") + " another cube: " + (one ? "line " : "lines "),
      lines);
}

std::string lineTooLongText(int line) {
  return "Line " + std::to_string(line) + " is longer than " +
         std::to_string(kMaxManeuverLineLength) + " characters.";
}

std::optional<LoadResult> LoadManeuvers(CubeList& list) {
  const std::optional<std::filesystem::path> file =
      list.ui().openFileDialog("Load Maneuvers", "Maneuver Textfile (*.txt);;All files (*.*)");
  if (!file) return std::nullopt;
  return LoadManeuversFrom(list, *file);
}

std::optional<LoadResult> LoadManeuversFrom(CubeList& list, const std::filesystem::path& file) {
  LoadResult result;
  try {
    result = loadManeuverFile(list, file);
  } catch (const FileError& e) {
    list.ui().messageBox(e.what(), "Error", MsgIcon::Error, MsgButtons::Ok);
    return std::nullopt;
  }
  if (result.outcome == LoadOutcome::LineTooLong) {
    list.ui().messageBox("No valid Input. Loading aborted.\n" + lineTooLongText(result.badLine) +
                             " Nothing was loaded.",
                         "", MsgIcon::None, MsgButtons::Ok);
  } else if (!result.noCubeLines.empty()) {
    list.ui().messageBox(noCubeReport(result.noCubeLines), kListTitle, MsgIcon::Warning,
                         MsgButtons::Ok);
  }
  return result;
}

}  // namespace qd
