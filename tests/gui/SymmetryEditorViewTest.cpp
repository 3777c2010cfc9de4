// The "Symmetry Editor" page on the real widgets: choosing a type, the anti-symmetry view, a
// click on a cube reading its symmetry, the button menu, and a search seen from the window.
#include "gui/SymmetryEditorView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

#include "gui/CubeListView.h"
#include "gui/WindowFixture.h"
#include "list/ListGeometry.h"
#include "patterns/SySearch.h"

namespace qd {
namespace {

class SymmetryEditorViewTest : public test::MainWindowFixture {
 protected:
  SymmetryEditorView& page() { return window->symmetryView(); }
  void choose(SymmetryTypeBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  int pressedCount() {
    int n = 0;
    for (int b = 0; b < kSymmetryButtons; ++b) n += page().symmetryButton(b)->isChecked();
    return n;
  }
};

TEST_F(SymmetryEditorViewTest, ChoosingOhPressesEveryButtonAndShowsTheTypeInfo) {
  EXPECT_EQ(window->pages()->tabText(3), QStringLiteral("Symmetry Editor"));
  EXPECT_EQ(page().typeBox()->count(), 33);
  EXPECT_EQ(page().typeBox()->itemText(4), QStringLiteral("Th "));
  EXPECT_EQ(page().typeBox()->maxVisibleItems(), 5);
  EXPECT_EQ(page().symmetryButton(0)->toolTip(),
            QStringLiteral("r2e: 1/2 Rotation around an edge"));
  choose(page().typeBox(), 0);
  EXPECT_EQ(pressedCount(), kSymmetryButtons);
  EXPECT_EQ(page().sizeLabel()->text(), QStringLiteral("4"));
  EXPECT_EQ(page().orderLabel()->text(), QStringLiteral("48"));
}

TEST_F(SymmetryEditorViewTest, TheAntiSymmetryBoxShowsTheSubgroupsAndTheMemo) {
  EXPECT_TRUE(page().antiSymmetryGroup()->isHidden());
  page().antiSymmetryRadio()->click();
  EXPECT_FALSE(page().antiSymmetryGroup()->isHidden());
  EXPECT_TRUE(page().buttonGroup()->isHidden());
  choose(page().typeBox(), 19);  // "C2h (b)"
  ASSERT_EQ(page().subgroupBox()->count(), 3);
  EXPECT_EQ(page().subgroupBox()->itemText(0), QStringLiteral("Cs (b)"));
  EXPECT_EQ(page().subgroupBox()->currentIndex(), 0);
  const SymmetryEditor& e = window->control().symmetry;
  EXPECT_TRUE(e.pressed(buttonOfTag(3)));
  EXPECT_TRUE(e.raised(buttonOfTag(10)));
  EXPECT_TRUE(e.raised(buttonOfTag(13)));
  // The raised buttons draw their frame.
  EXPECT_FALSE(page().symmetryButton(buttonOfTag(10))->autoRaise());
  EXPECT_TRUE(page().symmetryButton(buttonOfTag(3))->autoRaise());
  page().symmetryRadio()->click();
  EXPECT_TRUE(page().antiSymmetryGroup()->isHidden());
  EXPECT_EQ(pressedCount(), 3);  // 3, 10 and 13 are all buttons of C2h (b)
}

TEST_F(SymmetryEditorViewTest, ACubeClickedWhileThePageIsShownGivesItsSymmetry) {
  ASSERT_TRUE(ready());
  addCubes(1);
  CubeList& list = window->control().list;
  list.entry(0).facelets = FaceletCube().facelets;  // the solved cube: every symmetry
  window->pages()->setCurrentIndex(3);
  emit window->listView().entryClicked(0);
  EXPECT_EQ(pressedCount(), kSymmetryButtons);
  EXPECT_TRUE(page().selfInverseBox()->isChecked());
  // The cube menu's item does the same, unless a search runs.
  EXPECT_TRUE(window->control().menuState().transferSymmetry);
}

TEST_F(SymmetryEditorViewTest, ASearchFillsTheListAndRefusesRemovalsUntilItEnds) {
  ASSERT_TRUE(ready());
  CubeList& list = window->control().list;
  choose(page().typeBox(), 32);  // "C1 (Identitiy)": runs until stopped
  EXPECT_TRUE(page().runButton()->isEnabled());
  page().runButton()->click();
  EXPECT_EQ(page().runButton()->text(), QStringLiteral("Stop Search"));
  EXPECT_FALSE(page().typeBox()->isEnabled());
  EXPECT_FALSE(page().symmetryButton(0)->isEnabled());
  ASSERT_TRUE(runUntil([&] { return list.count() >= 3; })) << "no cubes arrived";
  EXPECT_FALSE(window->action("Clear Main Window")->isEnabled());
  EXPECT_FALSE(window->control().menuState().transferSymmetry);
  click(0, Qt::LeftButton);
  ASSERT_TRUE(list.entry(0).selected);
  const int before = list.count();
  QString refusal;
  whenBoxOpens([&](QMessageBox& box) {
    refusal = box.text();
    box.button(QMessageBox::Ok)->click();
  });
  window->action("Delete selected Cubes")->trigger();
  EXPECT_GE(list.count(), before);
  EXPECT_EQ(refusal, QString::fromUtf8(kRemovalDuringSymmetrySearch));
  page().runButton()->click();
  ASSERT_TRUE(runUntil([&] { return !window->control().symmetry.running(); }));
  EXPECT_EQ(page().runButton()->text(), QStringLiteral("Start Search"));
  EXPECT_TRUE(page().typeBox()->isEnabled());
  const int kept = list.count();
  window->action("Delete selected Cubes")->trigger();
  EXPECT_EQ(list.count(), kept - 1);
}

}  // namespace
}  // namespace qd
