// The "Pattern Editor" page on the real widgets: the "All" box rules as a user clicks them,
// painting, and a search seen from the window (controls off, "Clear Main Window" off, the list
// filling, everything back at the end).
#include "gui/PatternEditorView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include "gui/WindowFixture.h"
#include "patterns/PatternCheck.h"

namespace qd {
namespace {

class PatternEditorViewTest : public test::MainWindowFixture {
 protected:
  PatternEditorView& page() { return window->patternView(); }
  void press(QWidget* target, QPoint at) {
    QMouseEvent down(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
  }
  void paint(int box, const char* cells) {
    for (int k = 0; k < 9; ++k) {
      press(page().typeShape(cells[k] - '0'), {5, 5});
      press(page().cells(box), page().cells(box)->cellCentre(k));
    }
  }
  // The list popup's "Clear Main Window", as the popup shows it.
  QAction* popupClear() {
    emit window->listView().listMenuRequested(QPoint(0, 0));
    window->listMenu()->hide();
    for (QAction* a : window->listMenu()->actions())
      if (a->text() == QStringLiteral("Clear Main Window")) return a;
    ADD_FAILURE() << "no Clear Main Window in the list popup";
    return window->listMenu()->actions().front();
  }
  std::vector<bool> faces(int box) {
    std::vector<bool> out;
    for (int f = 0; f < 6; ++f) out.push_back(page().faceBox(f, box)->isChecked());
    return out;
  }
};

TEST_F(PatternEditorViewTest, ThePageIsTheSecondTabAndSearchesOnceTheTablesAreReady) {
  EXPECT_EQ(window->pages()->tabText(1), QStringLiteral("Pattern Editor"));
  EXPECT_FALSE(page().runButton()->isEnabled());
  ASSERT_TRUE(ready());
  EXPECT_TRUE(page().runButton()->isEnabled());
}

TEST_F(PatternEditorViewTest, AllBoxesFollowTheFaceBoxesAndSetThem) {
  const std::vector<bool> none(6, false), all(6, true);
  QCheckBox* allBox = page().allBox(1);
  EXPECT_EQ(allBox->checkState(), Qt::Checked);
  page().faceBox(F, 1)->click();
  EXPECT_EQ(allBox->checkState(), Qt::PartiallyChecked);
  for (int f : {U, R, D, L, B}) page().faceBox(f, 1)->click();
  EXPECT_EQ(allBox->checkState(), Qt::Unchecked);
  page().faceBox(L, 1)->click();
  EXPECT_EQ(allBox->checkState(), Qt::PartiallyChecked);
  // Grayed -> checked: every face.
  allBox->click();
  EXPECT_EQ(allBox->checkState(), Qt::Checked);
  EXPECT_EQ(faces(1), all);
  // Checked -> unchecked: no face.
  allBox->click();
  EXPECT_EQ(allBox->checkState(), Qt::Unchecked);
  EXPECT_EQ(faces(1), none);
  // Unchecked -> grayed with no face, which means checked: every face.
  allBox->click();
  EXPECT_EQ(allBox->checkState(), Qt::Checked);
  EXPECT_EQ(faces(1), all);
  EXPECT_EQ(page().allBox(0)->checkState(), Qt::Checked) << "another pattern changed";
  EXPECT_EQ(faces(0), all);
}

TEST_F(PatternEditorViewTest, ShapesSelectTheTypeAndCellsTakeIt) {
  // The bucket paints the cells, the picker picks a type.
  const QCursor cell = page().cells(0)->cursor();
  const QCursor shape = page().typeShape(1)->cursor();
  EXPECT_EQ(cell.shape(), Qt::BitmapCursor);
  EXPECT_EQ(shape.shape(), Qt::BitmapCursor);
  EXPECT_NE(cell.pixmap().toImage(), shape.pixmap().toImage());
  press(page().typeShape(3), {5, 5});
  EXPECT_EQ(page().currentShape()->color(), PatternEditor::typeColor(3));
  press(page().cells(4), page().cells(4)->cellCentre(8));
  EXPECT_EQ(window->control().patterns.cellType(4, 8), 3);
  EXPECT_EQ(window->control().patterns.cellType(4, 7), 6);
  page().clearButton()->click();
  EXPECT_EQ(window->control().patterns.cellType(4, 8), 6);
}

TEST_F(PatternEditorViewTest, ASearchFillsTheListWhileItsControlsAndClearMainWindowAreOff) {
  ASSERT_TRUE(ready());
  ASSERT_TRUE(page().runButton()->isEnabled());
  addCubes(1);  // something "Clear Main Window" could clear
  paint(0, "123123123");
  paint(1, "111111111");
  page().runButton()->click();
  EXPECT_EQ(page().runButton()->text(), QStringLiteral("Stop Search"));
  EXPECT_TRUE(page().runButton()->isEnabled());
  for (QWidget* w : std::initializer_list<QWidget*>{page().continuousBox(), page().clearButton(),
                                                    page().allBox(0), page().faceBox(U, 0),
                                                    page().faceBox(B, 4)})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(page().findGeneratorsBox()->isEnabled());
  EXPECT_FALSE(window->action("Clear Main Window")->isEnabled());
  EXPECT_FALSE(popupClear()->isEnabled());
  // Empty boxes are switched off before the search begins.
  EXPECT_EQ(page().allBox(2)->checkState(), Qt::Unchecked);
  EXPECT_FALSE(page().faceBox(R, 4)->isChecked());

  CubeList& list = window->control().list;
  ASSERT_TRUE(runUntil([&] { return list.count() >= 4; })) << "no cubes arrived";
  ASSERT_TRUE(runUntil([&] { return !window->control().patterns.running(); }));
  EXPECT_EQ(page().runButton()->text(), QStringLiteral("Start Search"));
  EXPECT_TRUE(page().clearButton()->isEnabled());
  EXPECT_TRUE(page().faceBox(U, 0)->isEnabled());
  EXPECT_TRUE(window->action("Clear Main Window")->isEnabled());
  EXPECT_TRUE(popupClear()->isEnabled());
  EXPECT_EQ(page().allBox(2)->checkState(), Qt::Unchecked) << "switched off boxes stay off";
  const PatternSet set = window->control().patterns.patternSet();
  for (int i = 1; i < list.count(); ++i) EXPECT_TRUE(test::cubeShows(list.entry(i).facelets, set));
}

TEST_F(PatternEditorViewTest, StopSearchEndsTheRunAndTheCubesStay) {
  ASSERT_TRUE(ready());
  paint(0, "123456123");
  paint(1, "123456321");
  page().runButton()->click();
  CubeList& list = window->control().list;
  ASSERT_TRUE(runUntil([&] { return list.count() >= 3; }));
  page().runButton()->click();
  const int atStop = list.count();
  ASSERT_TRUE(runUntil([&] { return !window->control().patterns.running(); }));
  EXPECT_EQ(list.count(), atStop);
  EXPECT_EQ(page().runButton()->text(), QStringLiteral("Start Search"));
}

TEST_F(PatternEditorViewTest, ClosingTheWindowStopsARunningSearch) {
  ASSERT_TRUE(ready());
  paint(0, "123456123");
  paint(1, "123456321");
  page().runButton()->click();
  ASSERT_TRUE(window->control().patterns.running());
  // Found cubes keep coming while the question is up: do not save them, do quit.
  whenBoxOpens([](QMessageBox& box) {
    box.button(box.button(QMessageBox::Cancel) ? QMessageBox::No : QMessageBox::Yes)->click();
  });
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(window->control().closed);
  EXPECT_FALSE(window->control().patterns.running());
  EXPECT_TRUE(window->control().list.empty()) << "a cube arrived after the list was cleared";
}

}  // namespace
}  // namespace qd
