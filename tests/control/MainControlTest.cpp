#include "control/MainControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cube/CubeDefs.h"
#include "keyboard/KeyboardFakes.h"
#include "keyboard/KeyboardOutput.h"
#include "list/ListEntry.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/Messages.h"
#include "platform/ProgressSink.h"
#include "platform/ScriptedUi.h"
#include "settings/Options.h"
#include "support/CubeSetup.h"
#include "support/ScanFrames.h"
#include "support/TestDir.h"
#include "tables/StandardTables.h"
#include "webserver/TcpServer.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

// Keeps only the captions, in order. Its processPendingMessages does nothing, so reporting
// progress through this sink never dispatches messages still waiting in the test's loop.
class RecordingProgress final : public ProgressSink {
 public:
  void showProgress(int, int, const std::string& caption) override { captions.push_back(caption); }
  void setPosition(int) override {}
  void processPendingMessages() override {}
  std::vector<std::string> captions;
};

class MainControlTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureCubeTables(); }
  void SetUp() override {
    // A fresh folder per test matters because start-up decides by which files exist: a table file
    // left over from another test would change the questions asked.
    root = test::freshTestDir("qd-main");
    fs::create_directories(root / "data");
    fs::create_directories(root / "config");
  }
  void TearDown() override {
    // The window goes first, while its folders and the fakes it was given still exist.
    control.reset();
    fs::remove_all(root);
  }
  // One byte is enough, because the fake loader never reads the file; only its presence counts.
  // With RawFlipSlice there, start-up skips the first-run question.
  void touch(const std::string& name) { std::ofstream(root / "data" / name) << "x"; }
  // The window is created; its start-up message waits in the loop.
  MainControl& create() {
    MainControlSetup setup{root / "data", root / "config", {}};
    // The hooks have to be in place before the setup is moved into the window. They read the
    // fixture's fields when called, so a test may still change freeBytes or duringLoad after
    // create().
    setup.startUpHooks.freeSpace = [this](const fs::path&) { return freeBytes; };
    setup.startUpHooks.loadTables = [this](const fs::path& dir, ProgressSink&) {
      EXPECT_EQ(dir, root / "data");
      ++tableLoads;
      if (duringLoad) duringLoad();
    };
    // On a second create() in one test, the new window is built before the assignment destroys the
    // old one, so both share the loop and the UI for a moment. References to the earlier window
    // are invalid afterwards.
    control = std::make_unique<MainControl>(ui, loop, progress, std::move(setup));
    control->onClosed = [this] { ++closes; };
    return *control;
  }
  // Delivers whatever is waiting in the loop, so messages that a test posted itself are handled in
  // the same call as the start-up message.
  void runStartUp() { loop.processPendingMessages(); }

  fs::path root;
  HeadlessMainLoop loop;
  ScriptedUi ui;
  RecordingProgress progress;
  // Well above the 70,000,000 bytes that start-up asks for, so a test that is not about disk space
  // never meets the disk message.
  std::uintmax_t freeBytes = 1'000'000'000;
  int tableLoads = 0;
  int closes = 0;
  // Runs inside the loader, while the window is in its loading state. Throwing from here stands
  // for a table step that fails.
  std::function<void()> duringLoad;
  // Declared last so that it is destroyed first: the window was given the loop, the UI and the
  // progress sink declared above it.
  std::unique_ptr<MainControl> control;
};

TEST_F(MainControlTest, CreationReadsCubeIniAndPostsTheStartUpMessage) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the window reads it.
  std::ofstream(root / "config" / "cube.ini")
      << "[Color Scheme]\nUColor=255\n[Faclet Editor]\nAutoFix=0\n"
         "[Two-Phase-Algorithm]\nstopAt=22\n[Autorun]\nnThreads=4\n";
  MainControl& c = create();
  EXPECT_EQ(c.options.colorScheme[0], 255u);
  EXPECT_FALSE(c.editor.autoFix);
  EXPECT_EQ(c.options.stopAt.load(), 22);
  // The dialog's button must follow the loaded value too, not just the option behind it.
  EXPECT_EQ(c.twoPhaseOptions.checkedStopAtButton(), 22);
  EXPECT_EQ(c.options.maxAutorunThreads, 4);
  EXPECT_EQ(c.list.caption(), "untitled.txt - Quadrelle 4.64");
  EXPECT_FALSE(c.list.modified);
  EXPECT_EQ(c.startUp.state, TablesState::NotLoaded);
  EXPECT_EQ(c.startUp.commands, TableCommands{});  // all off until the tables are there

  // The file can still be added after creation, because the folder is examined when the start-up
  // message is handled. Without it, the first-run question would come up here.
  touch("RawFlipSlice");
  runStartUp();
  EXPECT_EQ(tableLoads, 1);
  EXPECT_EQ(c.startUp.state, TablesState::Ready);
}

// A box opened while the window is being made runs its own event loop, and with it the
// start-up step under a window that is not complete: nothing may be shown before the loop runs.
TEST_F(MainControlTest, APortInUseIsToldOnceTheWindowIsUpAndTheStartGoesOn) {
  TcpServer other([](const std::string&, const std::string&) { return std::nullopt; });
  other.open(0, false);
  std::ofstream(root / "config" / "cube.ini")
      << "[WebServer]\nport=" << other.port() << "\nenabled=1\n";
  touch("RawFlipSlice");
  int loadsWhenShown = -1;
  duringLoad = [&] { loadsWhenShown = static_cast<int>(ui.calls().size()); };
  MainControl& c = create();
  EXPECT_TRUE(ui.calls().empty());
  EXPECT_EQ(tableLoads, 0);
  EXPECT_FALSE(c.webService.active());

  runStartUp();
  ASSERT_EQ(ui.calls().size(), 1u);
  EXPECT_EQ(ui.calls()[0].title, "Web Server Setup");
  EXPECT_NE(ui.calls()[0].text.find("could not listen on port " + std::to_string(other.port())),
            std::string::npos);
  EXPECT_EQ(loadsWhenShown, 1) << "the box comes before the tables";
  EXPECT_EQ(tableLoads, 1);
  EXPECT_EQ(c.startUp.state, TablesState::Ready);
  EXPECT_FALSE(c.webService.active());
  EXPECT_TRUE(c.webServerSetup.enableChecked);
}

// Whatever runs the event loop while the window is being made, the start-up step waits for
// the complete window: its progress bar and its handler of the step come after the control.
TEST_F(MainControlTest, TheStartUpStepWaitsUntilTheWindowIsComplete) {
  touch("RawFlipSlice");
  MainControlSetup setup{root / "data", root / "config", {}};
  setup.startUpHooks.loadTables = [this](const fs::path&, ProgressSink&) { ++tableLoads; };
  setup.windowBeingMade = true;
  control = std::make_unique<MainControl>(ui, loop, progress, std::move(setup));
  int seen = 0;
  const MainLoop::HandlerId window = loop.addMessageHandler([&](int msg, intptr_t, intptr_t) {
    if (msg == MsgLoadTables) ++seen;
  });
  runStartUp();  // as a box's event loop would, inside the window's constructor
  EXPECT_EQ(tableLoads, 0);
  EXPECT_EQ(control->startUp.state, TablesState::NotLoaded);

  control->windowComplete();
  runStartUp();
  EXPECT_EQ(tableLoads, 1);
  EXPECT_EQ(control->startUp.state, TablesState::Ready);
  EXPECT_EQ(seen, 2) << "the window's own handler sees the step again";
  control->windowComplete();
  runStartUp();
  EXPECT_EQ(tableLoads, 1) << "once only";
  loop.removeMessageHandler(window);
}

// No RawFlipSlice is created, so start-up asks whether to create the tables. The second answer
// decides only whether the window closes; in both rounds the tables count as declined and the
// commands stay off.
TEST_F(MainControlTest, DecliningTheFirstRunAsksToQuitAndLoadsNothing) {
  for (const bool quit : {true, false}) {
    ui.clearCalls();
    closes = 0;
    create();
    ui.queueAnswer(MsgAnswer::No);
    ui.queueAnswer(quit ? MsgAnswer::Yes : MsgAnswer::No);
    runStartUp();
    EXPECT_EQ(ui.messages(),
              (std::vector<std::string>{std::string(messageText(Message::kCreateTablesFirst)),
                                        std::string(messageText(Message::kReallyQuit))}));
    EXPECT_EQ(closes, quit ? 1 : 0);
    EXPECT_EQ(control->closed, quit);
    EXPECT_EQ(tableLoads, 0);
    EXPECT_EQ(control->startUp.state, TablesState::Declined);
    EXPECT_EQ(control->startUp.commands, TableCommands{});
    // Nothing may be written before the user agrees, not even a partial file.
    EXPECT_TRUE(fs::is_empty(root / "data"));
  }
}

// The limit is inclusive: 70,000,000 free bytes load the tables and 69,999,999 do not. With
// phase1PF.prun already stored, even 0 free bytes are enough.
TEST_F(MainControlTest, TablesLoadWhenTheDiskHasRoomOrTheBigFileIsThere) {
  const struct {
    std::uintmax_t free;
    bool phase1Present;
    bool loads;
  } cases[] = {
      {70'000'000, false, true},
      {69'999'999, false, false},
      {0, true, true},
  };
  for (const auto& c : cases) {
    // Empties the folder between cases, so that a phase1PF.prun from one case cannot let another
    // pass the disk check.
    fs::remove_all(root / "data");
    fs::create_directories(root / "data");
    touch("RawFlipSlice");
    if (c.phase1Present) touch("phase1PF.prun");
    freeBytes = c.free;
    tableLoads = 0;
    ui.clearCalls();
    create();
    if (!c.loads) {
      ui.queueAnswer(MsgAnswer::Ok);
      ui.queueAnswer(MsgAnswer::No);  // do not quit after the disk message
    }
    runStartUp();
    EXPECT_EQ(tableLoads, c.loads ? 1 : 0) << c.free;
    if (c.loads) {
      EXPECT_TRUE(ui.messages().empty());
      EXPECT_EQ(control->startUp.state, TablesState::Ready);
    } else {
      EXPECT_EQ(ui.messages(),
                (std::vector<std::string>{std::string(messageText(Message::kDiskSpaceLow)),
                                          std::string(messageText(Message::kReallyQuit))}));
      EXPECT_EQ(ui.calls()[0].icon, MsgIcon::Error);
      EXPECT_FALSE(control->closed);
    }
  }
}

TEST_F(MainControlTest, WhileTablesLoadTheWindowIsBusyAndCannotClose) {
  touch("RawFlipSlice");
  MainControl& c = create();
  // Called from within runStartUp(), so these checks see the window halfway through loading.
  // Close() must refuse at this point without asking anything.
  duringLoad = [&] {
    EXPECT_TRUE(c.startUp.busy);
    EXPECT_FALSE(c.startUp.fileMenuEnabled);
    EXPECT_TRUE(c.startUp.progressVisible);
    EXPECT_FALSE(c.Close());
  };
  runStartUp();
  // Exactly one message: the busy warning comes before the quit question, which is not reached. No
  // answer for that question is queued.
  EXPECT_EQ(ui.messages(), std::vector<std::string>{std::string(messageText(Message::kBusy))});
  EXPECT_EQ(ui.calls()[0].icon, MsgIcon::Warning);
  EXPECT_FALSE(c.closed);
  EXPECT_FALSE(c.startUp.busy);
  EXPECT_TRUE(c.startUp.fileMenuEnabled);
  EXPECT_FALSE(c.startUp.progressVisible);
  TableCommands all;
  all.setAll(true);
  EXPECT_EQ(c.startUp.commands, all);
  // The empty caption at the end clears "Loading..." once the work is done.
  EXPECT_EQ(progress.captions, (std::vector<std::string>{"Loading...", ""}));
}

TEST_F(MainControlTest, AFailedTableStepKeepsTheSearchesOffAndStillLetsTheUserClose) {
  touch("RawFlipSlice");
  MainControl& c = create();
  // The exception has to be caught by the start-up handling and turned into a message; if it
  // escaped, runStartUp() itself would throw.
  duringLoad = [] { throw TableError("Cannot read \"phase2P.prun\": Input/output error"); };
  runStartUp();
  EXPECT_EQ(c.startUp.state, TablesState::Failed);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_NE(ui.messages()[0].find("phase2P.prun"), std::string::npos);
  EXPECT_EQ(ui.calls()[0].title, "Error");
  EXPECT_EQ(c.startUp.commands, TableCommands{});
  EXPECT_TRUE(c.startUp.fileMenuEnabled);
  EXPECT_FALSE(c.startUp.busy);
  // Should a search be asked for all the same, it is refused: the tables are incomplete.
  ListEntry editor("R U F");
  EXPECT_EQ(c.ButtonAddSolveClick(editor, true), AddSolveOutcome::Refused);
  EXPECT_NE(ui.messages().back().find("tables are not loaded"), std::string::npos);
  // A refused search still leaves the cube in the list: entry 0 exists, but it is not running.
  EXPECT_FALSE(c.list.entry(0).running);
  // With the mark cleared, Close() asks whether to quit. Otherwise the queued Yes would answer the
  // question about saving the list.
  c.list.modified = false;
  ui.queueAnswer(MsgAnswer::Yes);
  EXPECT_TRUE(c.Close());
  EXPECT_EQ(closes, 1);
}

// A modified list brings the save question in place of the quit question, so one answer settles
// each case. Yes closes only if the save succeeded, No closes without saving, and Cancel keeps
// both window and list.
TEST_F(MainControlTest, ClosingWithUnsavedCubesOffersToSave) {
  const struct {
    MsgAnswer answer;
    bool saved;
    bool closes;
    int saves;
  } cases[] = {
      {MsgAnswer::Yes, true, true, 1},
      {MsgAnswer::Yes, false, false, 1},  // the save did not happen: nothing is lost
      {MsgAnswer::No, false, true, 0},
      {MsgAnswer::Cancel, false, false, 0},
  };
  for (const auto& c : cases) {
    touch("RawFlipSlice");
    MainControl& m = create();
    runStartUp();
    m.list.isomorphismCheck = false;
    m.list.AddCube(ListEntry("R U"), false, false, false, 0, false);
    int saves = 0;
    // Stands in for the save and returns whether it happened, so a failed or abandoned save can be
    // tried without a file.
    m.closeHooks.saveList = [&](CubeList&) {
      ++saves;
      return c.saved;
    };
    ui.clearCalls();
    ui.queueAnswer(c.answer);
    EXPECT_EQ(m.Close(), c.closes);
    EXPECT_EQ(saves, c.saves);
    EXPECT_EQ(ui.messages(),
              std::vector<std::string>{std::string(messageText(Message::kSaveBeforeExit))});
    EXPECT_EQ(ui.calls()[0].buttons, MsgButtons::YesNoCancel);
    // The list is emptied exactly when the window closes; after a refused close the cube must
    // still be there.
    EXPECT_EQ(m.list.empty(), c.closes);
  }
}

// Three closes in a row: a running capture blocks the first before any question, a No stops the
// second, and the third goes through. The recorded steps show that shutdown work begins only after
// the last check has passed.
TEST_F(MainControlTest, ClosingChecksComeInTheirOrderAndTheShutdownFollowsIt) {
  touch("RawFlipSlice");
  MainControl& c = create();
  runStartUp();
  std::vector<std::string> steps;
  bool capture = true;
  c.closeHooks.captureRunning = [&] { return capture; };
  c.closeHooks.webCamCaption = "Web Cam";
  c.closeHooks.closeHelpWindows = [&] { steps.push_back("help"); };
  c.closeHooks.closeServerSocket = [&] { steps.push_back("server"); };
  c.closeHooks.freeLargeTables = [&] { steps.push_back("tables"); };
  c.closeHooks.closeWebCam = [&] { steps.push_back("webcam"); };
  EXPECT_FALSE(c.Close());
  EXPECT_EQ(ui.messages(),
            std::vector<std::string>{"Please close the Web Cam Window before closing Quadrelle."});
  capture = false;
  ui.clearCalls();
  ui.queueAnswer(MsgAnswer::No);
  EXPECT_FALSE(c.Close());
  EXPECT_EQ(ui.messages(),
            std::vector<std::string>{std::string(messageText(Message::kReallyQuit))});
  // Covers both refused closes: neither may have shut anything down, since the user goes on
  // working with the window.
  EXPECT_TRUE(steps.empty());

  c.list.isomorphismCheck = false;
  c.list.AddCube(ListEntry("R"), false, false, false, 0, false);
  // Clears the mark that adding the cube set, so that the Yes below answers the quit question and
  // not the save question.
  c.list.modified = false;
  c.autorun.StartAutorunforTFSClick();
  ui.queueAnswer(MsgAnswer::Yes);
  EXPECT_TRUE(c.Close());
  EXPECT_TRUE(c.list.empty());
  EXPECT_FALSE(c.autorun.timer.enabled());
  EXPECT_EQ(steps, (std::vector<std::string>{"help", "server", "tables", "webcam"}));
}

TEST_F(MainControlTest, FreeThreadsCanOnlyChangeWhileTheListIsEmpty) {
  MainControl& c = create();
  c.Options1Click();
  EXPECT_TRUE(c.freeThreadsItemEnabled);
  c.FreeThreadsonTerminate1Click();
  EXPECT_TRUE(c.freeThreadsChecked());
  c.list.AddCube(ListEntry("R"), false, false, false, 0, false);
  c.Options1Click();
  EXPECT_FALSE(c.freeThreadsItemEnabled);
  // The click changes nothing while the list holds a cube, so the rule does not rest on the menu
  // item being disabled.
  c.FreeThreadsonTerminate1Click();
  EXPECT_TRUE(c.freeThreadsChecked());
}

TEST_F(MainControlTest, WebCamMessagesAreKeptForTheScanner) {
  touch("RawFlipSlice");
  MainControl& c = create();
  int selected = -1;
  // The chosen device is both stored in the window and passed to this callback, and the test
  // checks the two separately.
  c.selectCaptureDevice = [&](int device) { selected = device; };
  loop.postMessage(MsgSelectCaptureDevice, 2, 0);
  // The first value is the number of samples; the second picks the colour, 0 for red and 1 for
  // orange.
  loop.postMessage(MsgColorSampleCount, 5, 0);
  loop.postMessage(MsgColorSampleCount, 7, 1);
  loop.postMessage(MsgWhiteCenterWarning);
  runStartUp();
  EXPECT_EQ(c.selectedCaptureDevice, 2);
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(c.sampleRedCaption, "Red: 5");
  EXPECT_EQ(c.sampleOrangeCaption, "Orange: 7");
  ASSERT_EQ(ui.calls().size(), 1u);
  EXPECT_EQ(ui.calls()[0].text, "Please place a white facelet in the Web Cam center position!");
  EXPECT_EQ(ui.calls()[0].title, "Web Cam");
  EXPECT_EQ(ui.calls()[0].icon, MsgIcon::Warning);
}

// "?scan", "?status" and "?transfer" drive the page's scanner.
TEST_F(MainControlTest, WebRequestsDriveTheScanner) {
  touch("RawFlipSlice");
  MainControl& c = create();
  runStartUp();
  // Sends a raw request and cuts the reply down to its text, dropping the fixed head and the 18
  // characters that close the page. The expectation does not stop the lambda, so a missing reply
  // gives an empty string.
  const auto ask = [&](const std::string& path) {
    const std::optional<std::string> r =
        c.webService.respond("GET /" + path + " HTTP/1.0\r\n\r\n", "127.0.0.1");
    EXPECT_TRUE(r.has_value());
    const std::string head = "HTTP/1.0 200 OK\r\n\r\n<HTML><BODY>\r\n";
    return r ? r->substr(head.size(), r->size() - head.size() - 18) : std::string();
  };
  // A frame of F with every colour; red and orange stay unresolved without samples.
  std::mt19937 rng(1);
  const RgbImage frame = test::renderFace(
      {kScanRed, kScanOrange, kScanBlue, kScanGreen, kScanYellow, kScanWhite, 0, 1, 2}, {}, rng);
  test::NullCanvas canvas;
  c.scanner.setCurrentFace(2);
  // Hands the frame to the scanner; the "?scanF" request below then scans face F from it.
  c.scanner.SampleGrabberBuffer(frame.view(), canvas);
  EXPECT_EQ(ask("?scanF"), "Done!");
  EXPECT_TRUE(c.scanner.faceScanned(2));
  EXPECT_EQ(c.scanner.currentFace(), 1);  // R follows F
  // Nine characters for each face in turn: 18 unknowns for the two faces before F, then F itself,
  // then 27 for the remaining three. Red and orange read as x, so the first three stickers give
  // "xxb", and the values 0, 1, 2 at the end give the same.
  EXPECT_EQ(ask("?status"), std::string(18, 'x') + "xxbgywxxb" + std::string(27, 'x'));
  EXPECT_EQ(ask("?scanQ"), "Wrong command!");
  // Nothing like a cube was scanned: the automatic assignment stops, and says why.
  c.scanner.setMode(ScanMode::Automatic);
  // The reason goes back in the reply and into scanStatus. No message box opens, as a web request
  // has nobody at the window to answer it.
  EXPECT_EQ(ask("?transfer"), "Too many red and orange facelets.");
  EXPECT_EQ(c.scanner.scanStatus, "Too many red and orange facelets.");
  EXPECT_TRUE(ui.calls().empty());
  EXPECT_TRUE(c.list.empty());
}

// "Virtual Cube Solver" scans the six faces through the page's scanner and types the move keys
// of the last entry's solution; a scan that gives no cube adds nothing and says nothing.
TEST_F(MainControlTest, TheVirtualCubeSolverScansEveryFaceAndTypesTheLastSolution) {
  touch("RawFlipSlice");
  MainControl& c = create();
  runStartUp();
  ListEntry entry("R U F'");
  ASSERT_TRUE(c.list.AddCube(entry, false, false, false, 0, false));
  // Written in directly, so that the keys typed are known without running a search.
  c.list.entry(0).solverManeuver = "U R2 F'  (3f)";
  test::RecordingKeySender sender;
  int64_t now = 0;
  test::FakeClock clock{now};
  KeyboardOutput keyboard(sender, &loop, clock);
  // The solver gets a pointer to a local object, while the window lives on until TearDown. No step
  // may run after the test body ends, and the Close() at the end makes sure that the timer is off.
  c.virtualSolver.setKeyboard(&keyboard);
  c.scanner.setMode(ScanMode::Automatic);
  c.scanner.setCurrentFace(0);

  c.virtualSolver.BVirtualSolverClick();
  EXPECT_EQ(c.scanner.currentFace(), 5);  // B first
  EXPECT_TRUE(c.virtualSolver.timerEnabled());
  // The timer is stepped by hand: six steps scan the six faces, the seventh tries to turn the scan
  // into a cube and fails, and after the eighth the run is over.
  for (int step = 0; step < 6; ++step) c.virtualSolver.StepTimerTimer();
  for (int face = 0; face < 6; ++face) EXPECT_TRUE(c.scanner.faceScanned(face)) << face;
  c.virtualSolver.StepTimerTimer();
  EXPECT_EQ(c.scanner.scanStatus, "Too many red and orange facelets.");
  c.virtualSolver.StepTimerTimer();
  EXPECT_FALSE(c.virtualSolver.timerEnabled());

  std::string typed;
  // Only positive events count as typed keys. They carry capital letters, which are made small
  // here: 'J' is 74, and 74 - 65 + 97 is 106, 'j'.
  for (int e : sender.events)
    if (e > 0) typed += static_cast<char>(e - 'A' + 'a');
  // The last group is the solution U R2 F': j for U, i twice for R2 and g for F'. The "(3f)" after
  // the maneuver is not typed.
  EXPECT_EQ(typed,
            "aaaaaaaaa"
            "yyy"
            "yy"
            "yyya"
            "jiig");
  EXPECT_EQ(c.list.count(), 1);
  EXPECT_TRUE(ui.calls().empty());

  // Closing the window ends a run that is under way.
  c.virtualSolver.BVirtualSolverClick();
  c.list.modified = false;
  ui.queueAnswer(MsgAnswer::Yes);  // "really quit"
  ASSERT_TRUE(c.Close());
  EXPECT_FALSE(c.virtualSolver.timerEnabled());
}

// The window applies this state as it is: every item that depends on the list, the tables or
// the options is decided here.
TEST_F(MainControlTest, MenuStateFollowsTheListTheSelectionAndTheTables) {
  touch("RawFlipSlice");
  MainControl& c = create();
  // The state is a snapshot held by value, so it has to be fetched again after every change to the
  // list, the tables or the options.
  MenuState m = c.menuState();
  // Nothing loaded yet, nothing in the list.
  EXPECT_TRUE(m.loadManeuvers);
  EXPECT_TRUE(m.exit);
  // Items joined with || under EXPECT_FALSE must all be off; those joined with && under
  // EXPECT_TRUE must all be on.
  EXPECT_FALSE(m.saveManeuvers || m.saveHtml || m.savePicturePage || m.printAll);
  EXPECT_FALSE(m.printSelected || m.deleteSelected || m.stopSearchForSelected);
  EXPECT_FALSE(m.clearMainWindow || m.listPopupClear);
  EXPECT_FALSE(m.addRandomCubes || m.generateWcaScramble || m.startSearchForSelected);
  EXPECT_FALSE(m.twoPhaseAutorun.enabled || m.optimalAutorun.enabled);
  // Before loading has been tried, creating tables is not offered; the item comes on after a
  // failed start.
  EXPECT_FALSE(m.createTables);
  EXPECT_FALSE(m.editCenterTwists);

  // While the tables load, every file item is off.
  duringLoad = [&] {
    const MenuState during = c.menuState();
    EXPECT_FALSE(during.loadManeuvers || during.printerSetup || during.exit);
  };
  runStartUp();
  m = c.menuState();
  EXPECT_TRUE(m.loadManeuvers && m.printerSetup && m.exit);
  EXPECT_TRUE(m.addRandomCubes && m.generateWcaScramble);
  EXPECT_EQ(m.twoPhaseAutorun.caption, Autorun::kStartTwoPhase);
  EXPECT_TRUE(m.twoPhaseAutorun.enabled);
  EXPECT_EQ(m.optimalAutorun.caption, Autorun::kStartOptimal);
  EXPECT_TRUE(m.optimalAutorun.enabled);
  EXPECT_FALSE(m.startSearchForSelected);  // nothing selected

  c.list.AddCube(FaceletCube("R U"), false, false, false, 0, false);
  c.list.AddCube(FaceletCube("F"), false, false, false, 0, false);
  m = c.menuState();
  EXPECT_TRUE(m.saveManeuvers && m.saveHtml && m.savePicturePage && m.printAll);
  EXPECT_TRUE(m.clearMainWindow && m.listPopupClear);
  // Loaded tables and a filled list are not enough for these items: they also need a selected row.
  EXPECT_FALSE(m.printSelected || m.deleteSelected || m.startSearchForSelected);

  c.list.entry(1).selected = true;
  m = c.menuState();
  EXPECT_TRUE(m.printSelected && m.deleteSelected && m.stopSearchForSelected);
  EXPECT_TRUE(m.startSearchForSelected);

  // The cube popup copies only a real maneuver.
  const struct {
    std::string solver, optimal;
    bool copy;
  } popups[] = {
      {"", "", false},
      {"", "Status: depth 9", false},
      {"", "R U (2f*)", true},
      {"U' R' (2f)", "", true},
  };
  // Either maneuver is enough to allow copying, but a status text such as "Status: depth 9" in the
  // maneuver field does not count as one.
  for (const auto& p : popups) {
    c.list.entry(0).solverManeuver = p.solver;
    c.list.entry(0).optimalManeuver = p.optimal;
    c.list.popupIndex = 0;
    EXPECT_EQ(c.menuState().cubeCopy, p.copy) << p.solver << "|" << p.optimal;
  }
  // The list has rows 0 and 1 only, so the state must cope with an index past the end and leave
  // copying off.
  c.list.popupIndex = 5;  // no such row
  EXPECT_FALSE(c.menuState().cubeCopy);

  // The options' check marks.
  c.list.options.isomorphyIncludesInversion = true;
  m = c.menuState();
  EXPECT_TRUE(m.isomorphyIncludesInversionChecked);
  EXPECT_FALSE(m.skipIsomorphicsChecked);
  c.editor.cube.centerTwistMode = 1;
  EXPECT_TRUE(c.menuState().editCenterTwists);
}

// While the list is busy with a long operation (it hands control to the message loop as it
// goes) or tables are made, nothing may change the list under it, start a search, or save or
// print a list half made; closing is refused.
TEST_F(MainControlTest, ALongOperationTurnsOffWhatCannotRunMeanwhile) {
  touch("RawFlipSlice");  // not a first run: no question
  MainControl& c = create();
  runStartUp();
  c.list.AddCube(FaceletCube("R U"), false, false, false, 0, false);
  c.list.ClickEntry(0, false, false);
  const auto listCommands = [](const MenuState& m) {
    return std::vector<bool>{
        m.loadManeuvers,       m.saveManeuvers,           m.printAll,
        m.printSelected,       m.deleteSelected,          m.addRandomCubes,
        m.generateWcaScramble, m.clearMainWindow,         m.listPopupClear,
        m.sortCubes,           m.addAllInverses,          m.startSearchForSelected,
        m.listPopupSelection,  m.twoPhaseAutorun.enabled, m.optimalAutorun.enabled};
  };
  const std::vector<bool> allOn(15, true);
  ASSERT_EQ(listCommands(c.menuState()), allOn);
  EXPECT_TRUE(c.addButtonEnabled(true));
  {
    const CubeList::LongOperation busy(c.list, "Adding random cubes");
    EXPECT_EQ(listCommands(c.menuState()), std::vector<bool>(15, false));
    EXPECT_TRUE(c.menuState().stopSearchForSelected);
    EXPECT_FALSE(c.addButtonEnabled(true) || c.addButtonEnabled(false));
    ui.clearCalls();
    EXPECT_FALSE(c.Close());
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"Quadrelle is busy. Please wait."});
  }
  EXPECT_EQ(listCommands(c.menuState()), allOn);

  // Making the centre-twist table: the file menu is off already; the list commands too.
  c.startUp.busy = true;
  const MenuState m = c.menuState();
  EXPECT_FALSE(m.addRandomCubes || m.generateWcaScramble || m.clearMainWindow || m.listPopupClear ||
               m.deleteSelected || m.startSearchForSelected || m.optimalAutorun.enabled ||
               m.addAllInverses);
  c.startUp.busy = false;
}

// After a failed start, creating the tables is the way forward, so that item is on while
// everything that needs the tables stays off.
TEST_F(MainControlTest, MenuStateOffersToCreateTablesAfterAFailedStart) {
  touch("RawFlipSlice");
  MainControl& c = create();
  duringLoad = [] { throw TableError("Cannot read \"phase2P.prun\": Input/output error"); };
  runStartUp();
  const MenuState m = c.menuState();
  EXPECT_TRUE(m.createTables);
  EXPECT_FALSE(m.addRandomCubes || m.twoPhaseAutorun.enabled || m.optimalAutorun.enabled);
  c.list.modified = false;
}

}  // namespace
}  // namespace qd
