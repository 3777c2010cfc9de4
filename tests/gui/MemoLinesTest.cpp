// The output memos (incomplete-cube window, coset explorer) grow while a search runs: they
// follow the new lines unless the user has scrolled up to read earlier ones.
#include "gui/MemoLines.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <string>
#include <vector>

#include "support/GuiApp.h"

namespace qd {
namespace {

TEST(MemoLinesTest, NewLinesMoveTheMemoOnlyWhenItShowedItsEnd) {
  test::guiApp();
  QPlainTextEdit memo;
  memo.resize(300, 120);
  memo.show();
  std::vector<std::string> lines;
  size_t shown = 0;
  for (int i = 0; i < 100; ++i) lines.push_back("U R F  (" + std::to_string(i) + "f)");
  showNewLines(&memo, lines, shown);
  QScrollBar* bar = memo.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum()) << "at the end, the memo follows";

  // The user scrolls up: more lines do not take the place they read away.
  bar->setValue(10);
  lines.push_back("one more");
  showNewLines(&memo, lines, shown);
  EXPECT_EQ(bar->value(), 10);
  EXPECT_EQ(shown, lines.size());

  // Back at the end, it follows again.
  bar->setValue(bar->maximum());
  const int before = bar->maximum();
  for (int i = 0; i < 10; ++i) lines.push_back("and more");
  showNewLines(&memo, lines, shown);
  EXPECT_GT(bar->maximum(), before);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(memo.toPlainText().endsWith(QStringLiteral("and more")));
}

}  // namespace
}  // namespace qd
