// "Add and Solve" of a partly painted cube in the main window opens the incomplete-cube window
// with its search running, and closing the program stops that search first.
#include <gtest/gtest.h>

#include <filesystem>

#include "control/MainControl.h"
#include "cube/CubeDefs.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ProgressSink.h"
#include "platform/ScriptedUi.h"
#include "search/SearchSetup.h"
#include "support/TestDir.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

TEST(IncompleteAddSolveTest, APartlyPaintedCubeOpensTheIncompleteWindow) {
  test::ensureSearchTables();
  const fs::path root = test::freshTestDir("qd-incomplete");
  HeadlessMainLoop loop;
  ScriptedUi ui;
  NullProgress progress;
  MainControlSetup setup{root / "data", root / "config", {}};
  setup.startUpHooks.loadTables = [](const fs::path&, ProgressSink&) {};
  {
    MainControl control(ui, loop, progress, std::move(setup));
    ui.setDefaultAnswer(MsgAnswer::Yes);  // the first-run question
    loop.processPendingMessages();
    ASSERT_EQ(control.startUp.state, TablesState::Ready);
    ui.clearCalls();
    // Only the D layer painted, as the editor does it: U turns solve it.
    FaceletCube& cube = control.editor.cube;
    cube.clearStickers();
    for (int i = 0; i < kFacelets; ++i) {
      const int face = i / 9, k = i % 9;
      if (face == D || (face != U && k >= 6)) cube.facelets[i] = static_cast<uint8_t>(face);
    }
    EXPECT_EQ(control.AddFromEditor(true), AddSolveOutcome::IncompleteSearch);
    EXPECT_TRUE(control.list.empty());
    IncompleteWindow& w = control.incomplete;
    EXPECT_TRUE(w.visible);
    EXPECT_TRUE(w.running());
    ASSERT_TRUE(loop.runUntil([&] { return w.ManInfo.size() >= 6; }, std::chrono::seconds(30)));
    EXPECT_EQ(w.ManInfo[0], "Using D-Face accelerator table.");
    EXPECT_EQ(w.ManInfo[3], "U  (1f*)");
    for (const auto& call : ui.calls()) ADD_FAILURE() << call.text;
    w.BStopClick();
    w.waitForSearch();

    // Hatched pieces and orientation markers go to the search as they are.
    cube.clearStickers();
    for (const uint8_t i : edgeFacelet[UF])
      cube.facelets[i] = static_cast<uint8_t>(i / 9 + kHatched);
    cube.facelets[cornerFacelet[URF][0]] = kMarkerFacelet;
    const Facelets painted = cube.facelets;
    w.BClearClick();
    EXPECT_EQ(control.AddFromEditor(false), AddSolveOutcome::IncompleteSearch);
    EXPECT_EQ(cube.facelets, painted) << "nothing repaired away";
    ASSERT_TRUE(loop.runUntil([&] { return w.ManInfo.size() >= 4; }, std::chrono::seconds(30)));
    EXPECT_EQ(w.ManInfo[0], "Cannot use any accelerator table.");
    // U moves the edge away and R twists the marked corner; R2 carries the marked corner to
    // DRB with its mark still on a U or D face.
    EXPECT_EQ(w.ManInfo[3], "R2  (1f*)  //order 2");
    EXPECT_TRUE(control.Close());
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(w.ManInfo.empty());
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace qd
