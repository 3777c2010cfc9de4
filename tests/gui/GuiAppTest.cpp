// The message-box helper of the widget tests.
#include "support/GuiApp.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <memory>

namespace qd {
namespace {

TEST(WhenBoxOpensTest, AnswersTheBoxAndFreesWhatTheAnswerHolds) {
  test::guiApp();
  auto held = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = held;
  bool answered = false;
  test::whenBoxOpens([held, &answered](QMessageBox& box) {
    answered = true;
    box.button(QMessageBox::Ok)->click();
  });
  held.reset();
  QMessageBox box(QMessageBox::Information, "Title", "Text", QMessageBox::Ok);
  EXPECT_EQ(box.exec(), QMessageBox::Ok);
  QApplication::processEvents();
  EXPECT_TRUE(answered);
  // Only the helper's poll could keep it now; a poll that refers to itself never lets go.
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace qd
