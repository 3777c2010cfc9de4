// The symmetry editor's rules and its search on a worker thread, with a real cube list on a
// headless main loop.
#include "patterns/SymmetryEditor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "list/CubeList.h"
#include "list/ListTestSupport.h"
#include "patterns/SySearch.h"
#include "patterns/SymmetryCheck.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"
#include "support/CubeSetup.h"

namespace qd {
namespace {

int button(const char* name) {
  for (int b = 0; b < kSymmetryButtons; ++b)
    if (symmetryButtons[b].name == name) return b;
  ADD_FAILURE() << "no button " << name;
  return 0;
}

class SymmetryEditorTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureCubeTables(); }

  bool finish() {
    return loop.runUntil([this] { return !editor.running(); }, std::chrono::seconds(60));
  }
  // The pressed and the raised buttons' tags.
  SymSet pressedTags() const {
    SymSet out = 0;
    for (int b = 0; b < kSymmetryButtons; ++b)
      if (editor.pressed(b)) out |= symBit(symmetryButtons[b].tag);
    return out;
  }
  SymSet raisedTags() const {
    SymSet out = 0;
    for (int b = 0; b < kSymmetryButtons; ++b)
      if (editor.raised(b)) out |= symBit(symmetryButtons[b].tag);
    return out;
  }

  HeadlessMainLoop loop;
  ScriptedUi ui;
  test::RecordingDrivers drivers;
  CubeList list{ui, loop};
  SymmetryEditor editor{list, loop};
};

SymSet buttonTags() {
  SymSet out = 0;
  for (const SymmetryButton& b : symmetryButtons) out |= symBit(b.tag);
  return out;
}

TEST_F(SymmetryEditorTest, ChoosingOhPressesEveryButtonAndShowsSizeAndOrder) {
  EXPECT_EQ(editor.h(), 0u);  // no selection yet
  editor.CbSymmetriesChange(0);
  for (int b = 0; b < kSymmetryButtons; ++b) {
    EXPECT_TRUE(editor.pressed(b)) << symmetryButtons[b].name;
    EXPECT_FALSE(editor.raised(b)) << symmetryButtons[b].name;
  }
  EXPECT_EQ(editor.sizeText(), "4");
  EXPECT_EQ(editor.orderText(), "48");
  EXPECT_EQ(editor.h(), typeElements(0));
  EXPECT_EQ(editor.lowerBox(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(editor.lowerIndex(), 0);
}

TEST_F(SymmetryEditorTest, EveryTypePressesExactlyItsButtonsAndHasItsNormalizer) {
  for (int t = 0; t < kSymmetryTypes; ++t) {
    SCOPED_TRACE(std::string(symmetryTypes[t].itemText));
    editor.CbSymmetriesChange(t);
    EXPECT_EQ(editor.h(), typeElements(t));
    EXPECT_EQ(pressedTags(), typeElements(t) & buttonTags());
    EXPECT_EQ(raisedTags(), 0u);
    EXPECT_EQ(editor.normalizer(), normalizerOf(typeElements(t)));
    EXPECT_EQ(editor.sizeText(), symmetryTypes[t].size);
  }
}

TEST_F(SymmetryEditorTest, AntiSymmetryViewOfC2hbWithCsbRaisesTheOtherElements) {
  editor.RBASymClick();
  editor.CbSymmetriesChange(*typeByItemText("C2h (b)"));
  ASSERT_EQ(editor.lowerBox(), (std::vector<int>{34, 28, 31}));
  editor.CBASyChange(0);  // "Cs (b)", the subgroup {0, 3}
  EXPECT_EQ(pressedTags(), symBit(3));
  EXPECT_EQ(raisedTags(), symBit(10) | symBit(13));
  EXPECT_TRUE(editor.pressed(button("SBme2")));
  EXPECT_TRUE(editor.raised(button("SBr2e2")));
  EXPECT_TRUE(editor.raised(button("SBmc")));
  EXPECT_FALSE(editor.selfInverse());
  EXPECT_EQ(editor.h(), symBit(0) | symBit(3));
  EXPECT_EQ(editor.a(), symBit(10) | symBit(13));
  // Back to the buttons: the whole type is pressed again.
  editor.RBSymClick();
  EXPECT_EQ(pressedTags(), typeElements(19) & buttonTags());
  EXPECT_EQ(raisedTags(), 0u);
}

TEST_F(SymmetryEditorTest, ButtonsCloseUnderProductsAndReleasingAGeneratedOneClearsAll) {
  editor.SBSymmetriesClick(button("SBr41"));  // a quarter turn gives the half turn too
  EXPECT_EQ(editor.h(), typeElements(21));    // C4
  EXPECT_TRUE(editor.pressed(button("SBr2f1")));
  editor.SBSymmetriesClick(button("SBmc"));
  EXPECT_EQ(editor.h(), typeElements(12));  // C4h
  EXPECT_EQ(editor.selectedType(), -1);
  // The half turn is the quarter turn squared: releasing it alone cannot be shown.
  editor.SBSymmetriesClick(button("SBr2f1"));
  EXPECT_EQ(pressedTags(), 0u);
  EXPECT_EQ(raisedTags(), 0u);
  EXPECT_EQ(editor.h(), 1u);
}

TEST_F(SymmetryEditorTest, SelfinverseAndAntiSymmetriesCloseAndUncheckNoSelfinverse) {
  editor.CBSelfInverseClick(true);
  editor.CSelfInverseClick(true);
  EXPECT_FALSE(editor.noSelfInverse());
  EXPECT_EQ(editor.a(), 1u);
  editor.ApplySymPopUpPopup(2);
  editor.MIUseAsAntiSymmetryClick();  // r4 maps the cube to its inverse, so r4^2 is a symmetry
  EXPECT_TRUE(editor.raised(button("SBr41")));
  EXPECT_TRUE(hasSym(editor.h(), 2));  // identity and r4 in A: r4 = r4 * 1 ... also in H
  EXPECT_TRUE(hasSym(editor.h(), 4));
}

TEST_F(SymmetryEditorTest, TransferOfTheSolvedCubePressesAndRaisesEveryButton) {
  list.AddCube(FaceletCube(), false, false, false, 0, false);
  list.popupIndex = 0;
  bool shown = false;
  editor.showPage = [&] { shown = true; };
  ASSERT_TRUE(editor.MTransferSymClick());
  for (int b = 0; b < kSymmetryButtons; ++b) {
    EXPECT_TRUE(editor.pressed(b)) << symmetryButtons[b].name;
    EXPECT_TRUE(editor.raised(b)) << symmetryButtons[b].name;
  }
  EXPECT_TRUE(editor.selfInverse());
  EXPECT_EQ(editor.selectedType(), -1);
  EXPECT_TRUE(shown);
}

// "Type Info" describes the chosen type. A transfer from a cube or a button click leaves no
// type chosen, and the info must not go on describing the type chosen before.
TEST_F(SymmetryEditorTest, TypeInfoEmptiesWithTheTypeBox) {
  FaceletCube cube;
  cube.applyManeuver("U R");
  list.AddCube(cube, false, false, false, 0, false);
  list.popupIndex = 0;
  const std::function<void()> leaveType[] = {
      [&] { ASSERT_TRUE(editor.MTransferSymClick()); },
      [&] { editor.SBSymmetriesClick(0); },
  };
  for (size_t k = 0; k < std::size(leaveType); ++k) {
    editor.CbSymmetriesChange(0);  // "Oh"
    ASSERT_EQ(editor.sizeText(), "4");
    ASSERT_EQ(editor.orderText(), "48");
    leaveType[k]();
    EXPECT_EQ(editor.selectedType(), -1) << k;
    EXPECT_EQ(editor.sizeText(), "") << k;
    EXPECT_EQ(editor.orderText(), "") << k;
  }
}

TEST_F(SymmetryEditorTest, TransferReadsTheCubesOwnSymmetries) {
  // The superflip-free "checkerboard" U2 D2 R2 L2 F2 B2 has the full group as symmetries; a
  // quarter-turn pattern fewer. U R gives only the identity.
  FaceletCube cube;
  cube.applyManeuver("U R");
  list.AddCube(cube, false, false, false, 0, false);
  list.popupIndex = 0;
  ASSERT_TRUE(editor.MTransferSymClick());
  EXPECT_EQ(pressedTags(), 0u);
  EXPECT_EQ(editor.h(), test::symmetriesOf(CubiCube(cube)));

  FaceletCube incomplete;
  incomplete.clearStickers();
  list.AddCube(incomplete, false, false, false, 0, false);
  list.popupIndex = 1;
  EXPECT_FALSE(editor.MTransferSymClick());
  EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(SymmetryEditorTest, ApplySymmetryTurnsTheSelectedCubesByTheElement) {
  FaceletCube cube;
  cube.applyManeuver("R U F'");
  list.isomorphismCheck = false;
  list.AddCube(cube, false, false, false, 0, false);
  list.AddCube(cube, false, false, false, 0, false);
  list.entry(0).selected = true;
  list.selectionAnchor = 0;
  editor.ApplySymPopUpPopup(16);
  ASSERT_TRUE(editor.applyItemEnabled());
  editor.MIApplySymToSelClick();
  FaceletCube once = cube;
  once.applyWholeCubeSymmetry(0);  // "Rotate 1/3 about URF-corner" once
  EXPECT_EQ(list.entry(0).facelets, once.facelets);
  EXPECT_EQ(list.entry(1).facelets, cube.facelets);

  // Tag 20 goes through its inverse 40 = 16*2 + 8: twice about URF, then a half turn about FB.
  editor.ApplySymPopUpPopup(20);
  list.entry(0).facelets = cube.facelets;
  editor.MIApplySymToSelClick();
  FaceletCube viaInverse = cube;
  viaInverse.applyWholeCubeSymmetry(0);
  viaInverse.applyWholeCubeSymmetry(0);
  viaInverse.applyWholeCubeSymmetry(1);
  EXPECT_EQ(symInv[20], 40);
  EXPECT_EQ(list.entry(0).facelets, viaInverse.facelets);

  list.selectionAnchor = -1;
  editor.ApplySymPopUpPopup(16);
  EXPECT_FALSE(editor.applyItemEnabled());
}

TEST_F(SymmetryEditorTest, OddModesForceAllowIsomorphicsAndNoColourBoxMeansOne) {
  editor.setMode(SymPermMode::EdgesOdd);
  EXPECT_TRUE(editor.allowIsomorphics());
  editor.CBIsomorphClick(false);
  EXPECT_TRUE(editor.allowIsomorphics());
  editor.setMode(SymPermMode::FullCube);
  editor.CBIsomorphClick(false);
  EXPECT_FALSE(editor.allowIsomorphics());
  for (int n = 1; n <= 6; ++n) editor.CBnClick(n, false);
  EXPECT_EQ(editor.searchSettings().colorCounts, 0b10);
  EXPECT_TRUE(editor.colorCountChecked(1));
}

TEST_F(SymmetryEditorTest, TheFullGroupAddsTheSolvedCubeEvenWhenTheListHasIt) {
  editor.BRunSymClick();  // no selection: nothing starts
  EXPECT_FALSE(editor.running());
  // The isomorphism tests look only at the cubes of the same run.
  list.AddCube(FaceletCube(), false, false, false, 0, false);
  editor.CbSymmetriesChange(0);  // "Oh"
  editor.BRunSymClick();
  EXPECT_TRUE(editor.running());
  EXPECT_EQ(editor.runButtonCaption(), "Stop Search");
  EXPECT_FALSE(editor.symmetryControlsEnabled());
  ASSERT_TRUE(finish());
  EXPECT_EQ(editor.runButtonCaption(), "Start Search");
  EXPECT_TRUE(editor.symmetryControlsEnabled());
  ASSERT_GE(list.count(), 2);
  EXPECT_EQ(editor.cubesAdded(), list.count() - 1);
  bool solvedAgain = false;
  for (int i = 1; i < list.count(); ++i) {
    solvedAgain = solvedAgain || list.entry(i).facelets == FaceletCube().facelets;
    EXPECT_TRUE(list.entry(i).name.empty());
  }
  EXPECT_TRUE(solvedAgain);
  EXPECT_TRUE(list.isomorphismCheck);  // switched off only while adding
}

TEST_F(SymmetryEditorTest, IsomorphicCubesAreLeftOutUnlessAllowed) {
  // C4's normalizer is D4h: turning a C4 cube by a symmetry outside C4 gives another C4 cube.
  editor.CbSymmetriesChange(*typeByItemText("C4"));
  editor.BRunSymClick();
  ASSERT_TRUE(finish());
  const int reduced = list.count();
  editor.CBIsomorphClick(true);
  editor.BRunSymClick();
  ASSERT_TRUE(finish());
  const int all = list.count() - reduced;
  EXPECT_EQ(reduced, 20);
  EXPECT_EQ(all, 80);
  for (int i = 0; i < reduced; ++i) {
    const CubiCube c(list.entry(i));
    EXPECT_EQ(test::symmetriesOf(c), typeElements(21));
    for (int j = 0; j < i; ++j) {
      FaceletCube probe = list.entry(i);
      EXPECT_FALSE(probe.IsIsomorphic(list.entry(j), false, false)) << i << " and " << j;
    }
  }
  // Every cube of the full run is one of the reduced run's, seen another way.
  for (int i = reduced; i < list.count(); ++i) {
    bool matched = false;
    for (int j = 0; j < reduced && !matched; ++j) {
      FaceletCube probe = list.entry(i);
      matched = probe.IsIsomorphic(list.entry(j), false, false);
    }
    EXPECT_TRUE(matched) << i;
  }
  // The class table recorded where the reduced run's classes began.
  EXPECT_EQ(editor.search(), nullptr);
}

TEST_F(SymmetryEditorTest, TheClassTableGrowsAndKeepsFindingTheSameCubes) {
  // With room for only two classes the table has to grow; the cubes must be those of a table
  // that never fills up.
  const auto runWith = [&](int slots, std::vector<Facelets>& cubes) {
    CubeList own(ui, loop);
    SymSearchSettings s;
    s.h = typeElements(21);  // C4: 20 cubes in many corner classes
    s.normalizer = normalizerOf(s.h);
    SySearch search(loop, own, s, false, nullptr, slots);
    search.resume();
    EXPECT_TRUE(loop.runUntil([&] { return search.finished(); }, std::chrono::seconds(60)));
    search.waitFor();
    for (int i = 0; i < own.count(); ++i) cubes.push_back(own.entry(i).facelets);
    return std::make_pair(search.classCounter(), static_cast<int>(search.classTable().size()));
  };
  std::vector<Facelets> small, large;
  const auto [counterSmall, sizeSmall] = runWith(2, small);
  const auto [counterLarge, sizeLarge] = runWith(SySearch::kInitialClassSlots, large);
  EXPECT_EQ(small, large);
  EXPECT_EQ(large.size(), 20u);
  EXPECT_EQ(counterSmall, counterLarge);
  EXPECT_GT(counterSmall, 2);
  EXPECT_GT(sizeSmall, counterSmall);
  EXPECT_EQ(sizeLarge, SySearch::kInitialClassSlots);
}

TEST_F(SymmetryEditorTest, RemovingCubesIsRefusedWhileTheSearchRuns) {
  list.AddCube(FaceletCube(), false, false, false, 0, false);
  list.entry(0).selected = true;
  editor.CbSymmetriesChange(*typeByItemText("C1 (Identitiy)"));
  editor.BRunSymClick();
  ASSERT_TRUE(editor.running());
  // Let some cubes arrive.
  loop.runUntil([this] { return list.count() > 3; }, std::chrono::seconds(30));
  const int before = list.count();
  list.DeleteSelected();
  list.RemoveCube(0);
  EXPECT_FALSE(list.ClearList(false));
  EXPECT_GE(list.count(), before);
  const std::vector<std::string> shown = ui.messages();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], kRemovalDuringSymmetrySearch);
  editor.BRunSymClick();  // "Stop Search"
  ASSERT_TRUE(finish());
  const int kept = list.count();
  EXPECT_GE(kept, before);
  list.RemoveCube(0);
  EXPECT_EQ(list.count(), kept - 1);
}

TEST_F(SymmetryEditorTest, AWorkerStillRunningIsStoppedWhenTheEditorGoes) {
  auto own = std::make_unique<SymmetryEditor>(list, loop);
  own->CbSymmetriesChange(*typeByItemText("C1 (Identitiy)"));
  own->BRunSymClick();
  ASSERT_TRUE(own->running());
  own.reset();
  EXPECT_TRUE(list.removalRefusal.empty());
}

}  // namespace
}  // namespace qd
