/*
 * Presses the add button through `ButtonAddSolveClick` on an editor cube and checks what reaches
 * the list, the user and the search drivers. Each test changes the editor or the drivers, clicks,
 * and compares the outcome with the recorded traces: list entries, messages, repaints and the
 * driver log. List and editor live as long as the test, so a second click meets what the first one
 * left.
 */
#include "control/AddSolve.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "cube/CubeDefs.h"
#include "list/ListTestSupport.h"
#include "platform/Messages.h"

namespace qd::test {
namespace {

class AddSolveTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    list.setSearchDrivers(&drivers);
    editor.facelets = ListEntry("R U F' L2 D B'").facelets;
  }
  AddSolveOutcome click(bool solve) {
    // The context is built anew for each click, so a `startIncomplete` assigned between two clicks
    // takes effect at the second.
    AddSolveContext ctx{list, editor, [this] { ++editorRepaints; }, startIncomplete};
    return ButtonAddSolveClick(ctx, solve);
  }

  FaceletCube editor;
  int editorRepaints = 0;
  std::function<void(FaceletCube&)> startIncomplete;
};

TEST_F(AddSolveTest, AddsACompleteCubeAndStartsItsSearch) {
  EXPECT_EQ(click(true), AddSolveOutcome::Added);
  ASSERT_EQ(list.count(), 1);
  const ListEntry& e = list.entry(0);
  EXPECT_EQ(e.facelets, editor.facelets);
  EXPECT_TRUE(e.showSolver);
  EXPECT_TRUE(e.running);
  // A log line is the call, a blank and the entry's name; this entry has no name, hence the
  // trailing blank.
  EXPECT_EQ(drivers.log, (std::vector<std::string>{"createTwoPhase ", "startTwoPhasePass "}));
  EXPECT_EQ(editorRepaints, 1);
  EXPECT_TRUE(ui.messages().empty());

  // "Add and Generate" of an isomorphic cube asks first; No adds nothing.
  ui.queueAnswer(MsgAnswer::No);
  EXPECT_EQ(click(false), AddSolveOutcome::Declined);
  EXPECT_EQ(list.count(), 1);
}

TEST_F(AddSolveTest, InconsistentColoursAreRemovedAndTheUserIsAskedToCheck) {
  // The corner now shows one colour twice, which no real corner does.
  editor.facelets[cornerFacelet[URF][1]] = editor.facelets[cornerFacelet[URF][0]];
  EXPECT_EQ(click(true), AddSolveOutcome::Repaired);
  EXPECT_EQ(ui.messages(), std::vector<std::string>{
                               std::string(messageText(Message::kInconsistentColorsRemoved))});
  EXPECT_EQ(ui.calls()[0].title, "Facelet Editor");
  EXPECT_EQ(ui.calls()[0].icon, MsgIcon::Warning);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(editorRepaints, 1);
}

TEST_F(AddSolveTest, APartlyColouredPieceIsIncomplete) {
  for (const uint8_t sticker : {cornerFacelet[DFR][2], edgeFacelet[BL][0]}) {
    FaceletCube cube = editor;
    cube.facelets[sticker] = kFreeFacelet;
    // The swap parks the intact cube in `cube`; the swap at the end of the pass brings it back, so
    // the edge is tested without the damaged corner.
    std::swap(cube, editor);
    ui.clearCalls();
    EXPECT_EQ(click(true), AddSolveOutcome::Incomplete) << int(sticker);
    EXPECT_EQ(ui.messages(),
              std::vector<std::string>{std::string(messageText(Message::kColorsIncomplete))});
    std::swap(cube, editor);
  }
  EXPECT_EQ(list.count(), 0);
}

TEST_F(AddSolveTest, AnUndefinedPieceGoesToTheIncompleteSearchOrIsRefusedWithoutOne) {
  // With all three stickers free the corner is undefined, not partly coloured, which leads to
  // another outcome than in the test before.
  for (const uint8_t sticker : cornerFacelet[DFR]) editor.facelets[sticker] = kFreeFacelet;
  EXPECT_EQ(click(true), AddSolveOutcome::Refused);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_NE(ui.messages()[0].find("not available"), std::string::npos) << ui.messages()[0];
  EXPECT_EQ(list.count(), 0);
  EXPECT_TRUE(drivers.log.empty());

  int searches = 0;
  startIncomplete = [&](FaceletCube& cube) {
    // The handler must get the editor's own cube, not a copy.
    EXPECT_EQ(&cube, &editor);
    ++searches;
  };
  EXPECT_EQ(click(true), AddSolveOutcome::IncompleteSearch);
  EXPECT_EQ(searches, 1);
  EXPECT_EQ(list.count(), 0);
}

TEST_F(AddSolveTest, ASearchThatCannotStartLeavesTheEntryIdleAndSaysWhy) {
  drivers.onStop = nullptr;
  class FailingDrivers final : public SearchDrivers {
   public:
    bool hasTwoPhase(const ListEntry&) const override { return false; }
    void createTwoPhase(ListEntry&) override { throw std::invalid_argument("centre twists"); }
    bool twoPhaseExhausted(const ListEntry&) const override { return false; }
    void startTwoPhasePass(ListEntry&) override {}
    void stopTwoPhase(ListEntry&) override {}
    bool hasOptimal(const ListEntry&) const override { return false; }
    void createOptimal(ListEntry&) override {}
    void startOrResumeOptimal(ListEntry&) override {}
    void stopOptimal(ListEntry&) override {}
    void freeSearches(ListEntry&) override {}
  } failing;
  list.setSearchDrivers(&failing);
  EXPECT_EQ(click(true), AddSolveOutcome::Refused);
  // Refused here concerns the search only: the cube was added before its search failed, and it
  // stays.
  ASSERT_EQ(list.count(), 1);
  EXPECT_FALSE(list.entry(0).running);
  EXPECT_EQ(display.glyphs.back(), std::make_pair(0, false));
  EXPECT_EQ(ui.messages(),
            std::vector<std::string>{"The search could not be started: centre twists"});
  // `failing` ends with this test body while the list belongs to the fixture, so the list must not
  // keep pointing to it.
  list.setSearchDrivers(&drivers);
}

}  // namespace
}  // namespace qd::test
