// Solves in the window that must end with a clear result. Cubes that come from outside the
// facelet editor's painting, a scan and a web request, while "Use Center Facelet Twists" is on:
// they are added without centre twists, so their solves end as any other (with centres most of
// them have no solution within stopAt + 2, and the row, the request and a search thread would
// wait for ever). And a solve that cannot meet its stop length says so in the status bar.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>

#include "control/MainControl.h"
#include "list/ListEntry.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ProgressSink.h"
#include "platform/ScriptedUi.h"
#include "search/SolutionCheck.h"
#include "support/TableSetup.h"
#include "support/TestDir.h"
#include "webcam/ScanSupport.h"
#include "webserver/TcpServer.h"
#include "webserver/WebClient.h"

namespace qd {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char kScramble[] = "R U2 F' L D' B2 R' U F2 D L' B";

FaceletCube scrambled() {
  FaceletCube cube;
  cube.applyManeuver(kScramble);
  return cube;
}

class OutsideCubesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureStandardTables(); }
  void SetUp() override {
    root = test::freshTestDir("qd-outside");
    fs::create_directories(root / "data");
    fs::create_directories(root / "config");
    std::ofstream(root / "data" / "RawFlipSlice") << "x";
  }
  void TearDown() override {
    if (control) {
      control->list.CloseList();
      control.reset();
    }
    fs::remove_all(root);
  }

  // The window after its start-up, with "Use Center Facelet Twists" on as its menu item leaves
  // the editor (the option's 430 MB table is not needed by these cubes, and not loaded here).
  MainControl& start() {
    MainControlSetup setup{root / "data", root / "config", {}};
    setup.startUpHooks.loadTables = [](const fs::path&, ProgressSink&) {};
    control = std::make_unique<MainControl>(ui, loop, progress, std::move(setup));
    loop.processPendingMessages();
    EXPECT_EQ(control->startUp.state, TablesState::Ready);
    control->centerTwists.checked = true;
    control->list.options.useCenterFaceletTwists = true;
    control->editor.cube.centerTwistMode = 1;
    control->editor.cube.centerTwists = {1, 0, 3, 0, 2, 0};
    return *control;
  }
  bool solveEnds(const ListEntry& e) {
    return loop.runUntil([&] { return !e.running; }, 120s);
  }

  fs::path root;
  HeadlessMainLoop loop;
  ScriptedUi ui;
  NullProgress progress;
  std::unique_ptr<MainControl> control;
};

TEST_F(OutsideCubesTest, AScannedCubeIsSolvedWithoutCentreTwists) {
  MainControl& c = start();
  std::mt19937 rng(3);
  c.scanner.setMode(ScanMode::Automatic);
  test::scanCube(c.scanner, scrambled(), test::kWesternScheme, {}, rng);
  ASSERT_TRUE(c.scanner.transferEnabled());

  EXPECT_EQ(c.BTransferCamClick(false), "Done!");
  ASSERT_EQ(c.list.count(), 1);
  const ListEntry& e = c.list.entry(0);
  EXPECT_EQ(e.centerTwistMode, 0);
  EXPECT_EQ(e.centerTwists, (std::array<uint8_t, 6>{}));
  ASSERT_TRUE(solveEnds(e));
  EXPECT_LE(e.twoPhaseLength, c.options.stopAt.load());
  EXPECT_TRUE(maneuverSolves(scrambled().facelets, e.solverManeuver)) << e.solverManeuver;
  // The editor keeps its own mode for what the user paints next.
  EXPECT_EQ(c.editor.cube.centerTwistMode, 1);
  EXPECT_TRUE(ui.messages().empty());
}

// Over a real socket, as another program asks the window's own service.
TEST_F(OutsideCubesTest, AWebRequestGetsItsAnswerWithCentreTwistsOn) {
  int port;
  {
    TcpServer probe([](const std::string&, const std::string&) { return std::nullopt; });
    probe.open(0, false);
    port = probe.port();
  }
  std::ofstream(root / "config" / "cube.ini")
      << "[WebServer]\nport=" << port << "\nminTime=1\nenabled=1\n";
  MainControl& c = start();
  ASSERT_TRUE(c.webService.active());

  std::string letters;
  for (const uint8_t f : scrambled().facelets) letters += "URFDLB"[f];
  auto answer = std::async(std::launch::async, [&] { return test::get(port, "?" + letters); });
  ASSERT_TRUE(loop.runUntil([&] { return answer.wait_for(0s) == std::future_status::ready; }, 120s))
      << "the request was never answered";
  const std::string response = answer.get();
  const std::string head = "HTTP/1.0 200 OK\r\n\r\n<HTML><BODY>\r\n";
  ASSERT_TRUE(response.starts_with(head)) << response;
  const std::string text = response.substr(head.size(), response.size() - head.size() - 18);
  EXPECT_TRUE(maneuverSolves(scrambled().facelets, text)) << response;

  ASSERT_EQ(c.list.count(), 1);
  const ListEntry& e = c.list.entry(0);
  EXPECT_EQ(e.centerTwistMode, 0);
  EXPECT_TRUE(solveEnds(e));
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(OutsideCubesTest, ASolveThatCannotMeetItsStopLengthSaysSo) {
  MainControl& c = start();
  std::vector<std::string> notices;
  c.onNotice = [&](const std::string& text) { notices.push_back(text); };
  c.list.AddCube(FaceletCube("R2 D"), false, true, false, 0, false);
  ASSERT_TRUE(solveEnds(c.list.entry(0)));
  EXPECT_TRUE(notices.empty()) << "stop length 20 met";

  c.options.stopAt = 2;
  c.list.AddCube(FaceletCube("R U F D L B"), false, true, false, 0, false);
  ASSERT_TRUE(solveEnds(c.list.entry(1)));
  EXPECT_EQ(c.list.entry(1).twoPhaseLength, 6);
  EXPECT_EQ(notices, (std::vector<std::string>{
                         "Cube 2: the stop length 2 could not be met; the search ended with 6 "
                         "moves, and it holds no shorter solution."}));
  EXPECT_TRUE(ui.messages().empty());
}

}  // namespace
}  // namespace qd
