/*
 * Compares the exact text that progress reports write to a string stream. Without a terminal only
 * captions appear, one per line; on a terminal a carriage return redraws the bar in place. The
 * last test checks that pending work posted to a main loop is run.
 */
#include "cli/TerminalProgress.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/HeadlessMainLoop.h"

namespace qd::cli {
namespace {

TEST(TerminalProgress, WithoutTerminalWritesOneLinePerCaption) {
  std::ostringstream out;
  {
    TerminalProgress p(out, false);
    p.showProgress(0, 100, "Creating move tables...");
    for (int i = 0; i <= 100; i += 7) p.setPosition(i);
    p.showProgress(0, 10, "Loading pruning tables...");
    p.setPosition(10);
  }
  EXPECT_EQ(out.str(), "Creating move tables...\nLoading pruning tables...\n");
}

TEST(TerminalProgress, OnATerminalRedrawsTheBarInPlaceWhenItChanges) {
  std::ostringstream out;
  TerminalProgress p(out, true);
  p.showProgress(100, 300, "Tables");
  EXPECT_EQ(out.str(), "\rTables [..............................] 0%\x1b[K");
  out.str("");
  // The range 100 to 300 spans 200, so position 200 is halfway: 50% and 15 of the 30 cells.
  // Position 201 is 50.5%, still shown as 50%.
  p.setPosition(200);
  EXPECT_EQ(out.str(), "\rTables [###############...............] 50%\x1b[K");
  out.str("");
  p.setPosition(201);  // still 50%: nothing to redraw
  EXPECT_EQ(out.str(), "");
  p.setPosition(1000);  // past the end shows a full bar
  EXPECT_EQ(out.str(), "\rTables [##############################] 100%\x1b[K");
  out.str("");
  p.finish();
  p.finish();
  EXPECT_EQ(out.str(), "\n");
}

TEST(TerminalProgress, EmptyRangeShowsAsDone) {
  std::ostringstream out;
  TerminalProgress p(out, true);
  // A range of length zero has no fraction to compute, so it must count as complete.
  p.showProgress(5, 5, "Nothing to do");
  EXPECT_NE(out.str().find("100%"), std::string::npos);
}

TEST(TerminalProgress, ProcessPendingMessagesRunsTheLoop) {
  HeadlessMainLoop loop;
  bool ran = false;
  loop.post([&] { ran = true; });
  std::ostringstream out;
  TerminalProgress p(out, false, &loop);
  p.processPendingMessages();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace qd::cli
