// "Maneuver Window (incomplete cubes)" as a user meets it: "Add and Solve" of an emptied editor
// opens it with the search running; its captions fit; stop, clear and close behave.
#include "gui/IncompleteView.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/WindowFixture.h"

namespace qd {
namespace {

class IncompleteViewTest : public test::MainWindowFixture {
 protected:
  // Returns the first button with this caption below the given widget. None found is a recorded
  // failure and a null result.
  QPushButton* button(QWidget* in, const QString& text) {
    for (QPushButton* b : in->findChildren<QPushButton*>())
      if (b->text() == text) return b;
    ADD_FAILURE() << text.toStdString();
    return nullptr;
  }
};

TEST_F(IncompleteViewTest, AddAndSolveOfAnEmptiedCubeOpensTheWindow) {
  ASSERT_TRUE(ready());
  auto* view = window->findChild<IncompleteView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->isVisible());
  button(window.get(), QStringLiteral("Empty"))->click();
  button(window.get(), QStringLiteral("Add and Solve"))->click();
  // The window is waited for because it need not be open when the click returns.
  ASSERT_TRUE(runUntil([&] { return view->isVisible(); }));
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Maneuver Window (incomplete cubes)"));
  EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);

  QPlainTextEdit* memo = view->manInfo();
  // The search adds its lines as it runs. More than ten of them means that the opening lines
  // compared below are complete.
  ASSERT_TRUE(runUntil([&] { return memo->blockCount() > 10; }));
  EXPECT_TRUE(memo->toPlainText().startsWith(
      QStringLiteral("Cannot use any accelerator table.\ncomputation started...\n\nU  (1f*)\n")));

  // Every caption is there and fits.
  QPushButton* stop = button(view, QStringLiteral("Stop Search"));
  QPushButton* clear = button(view, QStringLiteral("Clear Window"));
  QPushButton* add = button(view, QStringLiteral("Add Solutions to Main Window"));
  ASSERT_TRUE(stop && clear && add);
  for (QPushButton* b : {stop, clear, add})
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
  QStringList captions;
  for (QCheckBox* box : view->findChildren<QCheckBox*>()) {
    captions << box->text();
    EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    EXPECT_FALSE(box->isChecked());
  }
  // Sorting makes the comparison independent of the order in which the boxes were created. B, D, F
  // and L are expected twice, R and U once.
  captions.sort();
  EXPECT_EQ(captions, (QStringList{"Allow Initial Cube Rotation", "B", "B", "D", "D", "F", "F", "L",
                                   "L", "R", "U"}));
  QStringList groups;
  for (QGroupBox* g : view->findChildren<QGroupBox*>()) groups << g->title();
  groups.sort();
  EXPECT_EQ(groups, (QStringList{"Center Twists to Ignore", "Faces to Exclude"}));
  // Looked up by object name, because single letters are not unique as captions here.
  EXPECT_FALSE(view->findChild<QCheckBox*>(QStringLiteral("UTwist"))->isEnabled());
  // While the search runs it can be stopped, but its output cannot be cleared.
  EXPECT_TRUE(stop->isEnabled());
  EXPECT_FALSE(clear->isEnabled());

  stop->click();
  // The click only asks for the end, so the test waits until the search has really stopped.
  ASSERT_TRUE(runUntil([&] { return !window->control().incomplete.running(); }));
  // Delivers updates that may still be queued, so that the last line and the button states are
  // there to check.
  QCoreApplication::processEvents();
  EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("\n\ncomputation stopped.\n")));
  EXPECT_FALSE(stop->isEnabled());
  ASSERT_TRUE(clear->isEnabled());
  // Clearing is tried only now, since it needs a stopped search.
  clear->click();
  EXPECT_TRUE(memo->toPlainText().isEmpty());

  view->close();
  EXPECT_FALSE(view->isVisible());
}

}  // namespace
}  // namespace qd
