// "Coset Explorer" as a user meets it: the cube menu's item, the window with its captions, the
// buttons each state enables, and the question before it closes.
#include "gui/CosetExplorerView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/WindowFixture.h"
#include "tables/HugeTables.h"

namespace qd {
namespace {

// Finds widgets by the text a user reads, so a changed caption fails here as well.
class CosetExplorerViewTest : public test::MainWindowFixture {
 protected:
  // Searches all descendants of the given widget. A missing caption records a failure and returns
  // null, so the caller has to check the result before using it.
  QPushButton* button(QWidget* in, const QString& text) {
    for (QPushButton* b : in->findChildren<QPushButton*>())
      if (b->text() == text) return b;
    ADD_FAILURE() << text.toStdString();
    return nullptr;
  }
  QAction* menuItem() {
    for (QAction* a : window->cubeMenu()->actions())
      if (a->text() == QStringLiteral("Run Coset Explorer for this Cube")) return a;
    return nullptr;
  }
};

TEST_F(CosetExplorerViewTest, ItemIsShownAndWaitsForTheHugeTables) {
  ASSERT_TRUE(ready());
  addCubes(2);
  click(1, Qt::RightButton, Qt::NoModifier, 100);
  ASSERT_TRUE(window->cubeMenu()->isVisible());
  QAction* item = menuItem();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isVisible());
  // The huge tables are optional for this test: the expected state is read from the program, so it
  // holds with and without them.
  EXPECT_EQ(item->isEnabled(), bigPFLoaded());
  window->cubeMenu()->hide();
}

TEST_F(CosetExplorerViewTest, ButtonsFollowTheSearchAndExitAsksFirst) {
  ASSERT_TRUE(ready());
  addCubes(2);
  MainControl& c = window->control();
  auto* view = window->findChild<CosetExplorerView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->isVisible());
  // The search is started through the control and not through the menu item, which stays disabled
  // when the huge tables are absent.
  ASSERT_TRUE(c.coset.Run(1));
  ASSERT_TRUE(runUntil([&] { return view->isVisible(); }));
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Coset Explorer"));
  EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);
  // Open: the item stays off, whatever the tables.
  EXPECT_FALSE(menuItem()->isEnabled());

  QPushButton* start = button(view, QStringLiteral("Continue Search"));
  QPushButton* stop = button(view, QStringLiteral("Interrupt Search"));
  QPushButton* add = button(view, QStringLiteral("Add unsolved Cubes to Main Window"));
  QPushButton* exit = button(view, QStringLiteral("Exit Search"));
  ASSERT_TRUE(start && stop && add && exit);
  // The size hint is the width the caption needs; a narrower button would cut it off.
  for (QPushButton* b : {start, stop, add, exit})
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
  // Reads the buttons afresh on each call, in the order continue, interrupt, add, exit. So {false,
  // true, false, false} means that only "Interrupt Search" can be clicked.
  const auto enabled = [&] {
    return std::vector<bool>{start->isEnabled(), stop->isEnabled(), add->isEnabled(),
                             exit->isEnabled()};
  };
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, false, false}));
  EXPECT_TRUE(view->info()->toPlainText().startsWith(QStringLiteral("Search started for Coset ")));

  stop->click();
  // There is no waiting here: the buttons have to change within the click itself.
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true, true}));
  EXPECT_TRUE(view->info()->toPlainText().contains(QStringLiteral("\nSearch stopped ")));
  add->click();
  EXPECT_TRUE(view->info()->toPlainText().contains(
      QStringLiteral("There are more than 1000 cubes left. Continue the search.")));
  // The refusal adds nothing, so the list still holds the two cubes from the start of the test.
  EXPECT_EQ(c.list.count(), 2);

  start->click();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, false, false}));
  // The search is stopped again because "Exit Search" is enabled only then, and Qt ignores click()
  // on a disabled button.
  stop->click();
  QString asked;
  // The answer is set up before the click, since the box runs its own event loop inside it. Text
  // and title are joined with a bar so that one comparison covers both.
  whenBoxOpens([&](QMessageBox& box) {
    asked = box.text() + "|" + box.windowTitle();
    box.button(QMessageBox::No)->click();
  });
  exit->click();
  EXPECT_EQ(asked, QStringLiteral("Do you really want to close this window? All results not saved "
                                  "so far will be lost.|Maneuver Window"));
  EXPECT_TRUE(view->isVisible());
  whenBoxOpens([&](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  exit->click();
  EXPECT_FALSE(view->isVisible());
  // Leaving ends the session as well as hiding the window: the text is emptied, and the menu item
  // depends on the tables again.
  EXPECT_FALSE(c.coset.open());
  EXPECT_TRUE(view->info()->toPlainText().isEmpty());
  EXPECT_EQ(menuItem()->isEnabled(), bigPFLoaded());
}

}  // namespace
}  // namespace qd
