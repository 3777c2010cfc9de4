// The start-up message (MsgLoadTables): the first-run question, the disk-space rule and the
// table sequence behind the progress bar, with the table-dependent commands disabled until the
// tables are ready. Runs on the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace qd {

class MainLoop;
class ProgressSink;
class Ui;

// The controls that need the tables, as the views show them. All are off until the tables are
// ready.
struct TableCommands {
  bool addAndSolve = false;
  bool addAndGenerate = false;
  bool patternStartSearch = false;
  bool symmetryStartSearch = false;
  bool useCenterFaceletTwists = false;
  bool hugeOptimalSolver = false;
  bool webServer = false;

  void setAll(bool on);
  bool operator==(const TableCommands&) const = default;
};

enum class TablesState {
  NotLoaded,  // the start-up message has not come yet
  Loading,
  Ready,
  Declined,  // the first-run question was answered No, or the disk was too full
  Failed,    // a table step failed; tableError says why
};

// Tables need this much free space on a first run.
constexpr std::uintmax_t kMinFreeSpace = 70000000;

class StartUp {
 public:
  struct Hooks {
    // Free bytes on the data folder's drive; std::filesystem::space unless the tests say so.
    std::function<std::uintmax_t(const std::filesystem::path&)> freeSpace;
    // The window's close request, which runs the closing checks.
    std::function<void()> requestClose;
    // The table sequence; loadStandardTables unless the tests say so. Throws TableError.
    std::function<void(const std::filesystem::path& dataDir, ProgressSink& progress)> loadTables;
  };

  StartUp(std::filesystem::path dataDir, Ui& ui, MainLoop& loop, ProgressSink& progress,
          Hooks hooks);

  // The handler of message 33881.
  void MsgLoadTables();
  // "Create Tables..." of the Options menu, for a user who declined the first-run question or
  // whose tables failed: the same table sequence behind the progress bar, then the searches.
  void CreateTables();
  bool createTablesEnabled() const {
    return state == TablesState::Declined || state == TablesState::Failed;
  }
  // Why the searches are off, for the window's status area; empty while they are usable or
  // the tables are on their way.
  std::string statusText() const;

  // Tables are being created or loaded: closing is refused, the file menu is off.
  bool busy = false;
  bool fileMenuEnabled = true;
  bool progressVisible = false;
  TableCommands commands;
  TablesState state = TablesState::NotLoaded;
  std::string tableError;

 private:
  void loadTables();

  std::filesystem::path dataDir_;
  Ui& ui_;
  MainLoop& loop_;
  ProgressSink& progress_;
  Hooks hooks_;
};

}  // namespace qd
