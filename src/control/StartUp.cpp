#include "control/StartUp.h"

#include <exception>
#include <system_error>

#include "control/TableProgress.h"
#include "cube/CubeDefs.h"
#include "platform/MainLoop.h"
#include "platform/Messages.h"
#include "platform/ProgressSink.h"
#include "platform/Ui.h"
#include "tables/StandardTables.h"

namespace qd {

namespace {

constexpr char kFirstTableFile[] = "RawFlipSlice";
constexpr char kPhase1Table[] = "phase1PF.prun";

std::uintmax_t spaceAvailable(const std::filesystem::path& dir) {
  std::error_code ec;
  const auto info = std::filesystem::space(dir, ec);
  // An unknown amount counts as enough: the table code reports a full disk itself.
  return ec ? static_cast<std::uintmax_t>(-1) : info.available;
}

void standardTables(const std::filesystem::path& dataDir, ProgressSink& progress) {
  TableContext ctx{dataDir, progress};
  loadStandardTables(ctx);
}

bool fileExists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

}  // namespace

void TableCommands::setAll(bool on) {
  addAndSolve = addAndGenerate = patternStartSearch = symmetryStartSearch = on;
  useCenterFaceletTwists = hugeOptimalSolver = webServer = on;
}

StartUp::StartUp(std::filesystem::path dataDir, Ui& ui, MainLoop& loop, ProgressSink& progress,
                 Hooks hooks)
    : dataDir_(std::move(dataDir)),
      ui_(ui),
      loop_(loop),
      progress_(progress),
      hooks_(std::move(hooks)) {
  if (!hooks_.freeSpace) hooks_.freeSpace = spaceAvailable;
  if (!hooks_.loadTables) hooks_.loadTables = standardTables;
}

void StartUp::MsgLoadTables() {
  loop_.processPendingMessages();
  if (!fileExists(dataDir_ / kFirstTableFile) &&
      ui_.messageBox(std::string(messageText(Message::kCreateTablesFirst)), "", MsgIcon::Question,
                     MsgButtons::YesNo) != MsgAnswer::Yes) {
    state = TablesState::Declined;
    if (hooks_.requestClose) hooks_.requestClose();
    return;
  }
  if (hooks_.freeSpace(dataDir_) >= kMinFreeSpace || fileExists(dataDir_ / kPhase1Table)) {
    loadTables();
    return;
  }
  state = TablesState::Declined;
  ui_.messageBox(std::string(messageText(Message::kDiskSpaceLow)), "", MsgIcon::Error,
                 MsgButtons::Ok);
  if (hooks_.requestClose) hooks_.requestClose();
}

void StartUp::CreateTables() {
  if (!createTablesEnabled()) return;
  if (hooks_.freeSpace(dataDir_) < kMinFreeSpace && !fileExists(dataDir_ / kPhase1Table)) {
    ui_.messageBox("There are less than 65 MB disk space left in " + dataDir_.string() +
                       ". The tables cannot be created.",
                   "Error", MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  tableError.clear();
  loadTables();
}

std::string StartUp::statusText() const {
  switch (state) {
    case TablesState::Declined:
      return "The search tables have not been created, so every search is disabled. Choose "
             "\"Create Tables...\" in the Options menu to create them.";
    case TablesState::Failed:
      return "The search tables could not be prepared, so every search is disabled: " + tableError +
             (tableError.ends_with('.') ? " " : ". ") +
             "Choose \"Create Tables...\" in the Options menu to try again.";
    default:
      return {};
  }
}

void StartUp::loadTables() {
  busy = true;
  state = TablesState::Loading;
  commands.setAll(false);
  fileMenuEnabled = false;
  progressVisible = true;
  // One bar over all the steps, with the time left while tables are created.
  TableProgress overall(progress_);
  loop_.processPendingMessages();

  try {
    hooks_.loadTables(dataDir_, overall);
  } catch (const std::exception& e) {
    // The searches cannot run without every table: they stay disabled, everything else works
    // and the program can be closed.
    tableError = e.what();
    state = TablesState::Failed;
  }

  progress_.showProgress(0, 100, "");
  progressVisible = false;
  fileMenuEnabled = true;
  busy = false;
  if (state == TablesState::Failed) {
    ui_.messageBox("The search tables could not be prepared: " + tableError +
                       "\nThe search commands stay disabled. Free some disk space or remove "
                       "the damaged file, then choose \"Create Tables...\" in the Options menu.",
                   "Error", MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  commands.setAll(true);
  state = TablesState::Ready;
  loop_.processPendingMessages();
}

}  // namespace qd
