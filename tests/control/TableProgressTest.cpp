// The start-up bar over the whole table sequence.
#include "control/TableProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qd {
namespace {

class RecordingBar final : public ProgressSink {
 public:
  void showProgress(int min, int max, const std::string& caption) override {
    ranges.push_back({min, max});
    captions.push_back(caption);
  }
  void setPosition(int position) override { positions.push_back(position); }
  void processPendingMessages() override {}
  std::vector<std::pair<int, int>> ranges;
  std::vector<std::string> captions;
  std::vector<int> positions;
};

// A first run as the table steps report it, each step taking the time given.
TEST(TableProgress, AFirstRunFillsOneBarOnceAndSaysHowLongTheRestTakes) {
  RecordingBar bar;
  double now = 100;
  TableProgress p(bar, [&now] { return now; });
  const auto step = [&](const std::string& caption, int max, double seconds) {
    p.showProgress(0, max, caption);
    for (int i = 1; i <= max; ++i) {
      now += seconds / max;
      p.setPosition(i);
    }
  };
  step("Creating RawFlipSlice (252 KB)", 494, 1);
  p.showProgress(0, 100, "Loading...");
  p.setPosition(10);
  step("Creating flipUDslice.move (4.4 MB)", 100, 10);
  p.showProgress(0, 100, "Loading...");
  for (int m : {40, 50, 60, 70, 80}) p.setPosition(m);
  step("Analyzing...", 100, 2);
  EXPECT_EQ(p.caption().rfind("Analyzing the symmetries of the next table...", 0), 0u);
  step("Creating phase1PF.prun (26.8 MB)", 13, 100);
  // A third of the work in about a third of the time: the rest is judged from the rate here.
  const int third = p.overall();
  EXPECT_NEAR(third, 350, 30);
  EXPECT_NE(p.caption().find("Creating phase1PF.prun (26.8 MB) - about 4 minutes left"),
            std::string::npos)
      << p.caption();
  step("Writing phase1PF.prun", 12886, 2);
  p.showProgress(0, 100, "Loading...");
  p.setPosition(80);  // a milestone behind the bar does not move it back
  EXPECT_GE(p.overall(), third);
  step("Analyzing...", 10, 0.5);
  step("Creating phase2P.prun (21.2 MB)", 18, 200);
  step("Writing phase2P.prun", 8074, 2);
  p.showProgress(0, 100, "Loading...");
  p.setPosition(90);
  step("Creating fullCornerF.prun (1.4 MB)", 11, 8);
  EXPECT_EQ(p.overall(), TableProgress::kBarMax);

  // One range for the whole run, and a bar that only moves forward.
  for (const auto& r : bar.ranges) EXPECT_EQ(r, std::make_pair(0, TableProgress::kBarMax));
  for (size_t i = 1; i < bar.positions.size(); ++i)
    EXPECT_LE(bar.positions[i - 1], bar.positions[i]) << i;
  // Only changes reach the bar: not one call per block written.
  EXPECT_LE(bar.positions.size(), size_t{TableProgress::kBarMax});
}

TEST(TableProgress, LoadingExistingTablesFollowsTheMilestonesWithoutATimeGuess) {
  RecordingBar bar;
  double now = 0;
  TableProgress p(bar, [&now] { return now; });
  EXPECT_EQ(bar.captions, std::vector<std::string>{"Loading..."});
  int last = 0;
  for (int m : {10, 20, 30, 40, 50, 60, 70, 80, 90}) {
    now += 30;  // however slow: without creation there is no estimate
    p.setPosition(m);
    EXPECT_GE(p.overall(), last);
    last = p.overall();
  }
  EXPECT_GT(last, TableProgress::kBarMax * 9 / 10);
  EXPECT_EQ(bar.captions, std::vector<std::string>{"Loading..."});
}

// "Creating phase2P.prun" reports 18 times in minutes; the window's messages are processed
// often in between, and the time left goes down with the clock there.
TEST(TableProgress, TheTimeLeftCountsDownBetweenTheReportsOfAStep) {
  RecordingBar bar;
  double now = 0;
  TableProgress p(bar, [&now] { return now; });
  p.showProgress(0, 18, "Creating phase2P.prun (21.2 MB)");
  now = 100;
  p.setPosition(1);
  const std::string first = p.caption();
  ASSERT_NE(first.find(" - about 3 minutes left"), std::string::npos) << first;
  const struct {
    double later;
    const char* left;
  } cases[] = {{60, "about 2 minutes left"},
               {110, "about 50 seconds left"},
               {150, "about 10 seconds left"},
               {400, "about 10 seconds left"}};  // late: it says little is left, never less
  for (const auto& c : cases) {
    now = 100 + c.later;
    p.processPendingMessages();
    EXPECT_EQ(p.caption(), "Creating phase2P.prun (21.2 MB) - " + std::string(c.left)) << c.later;
    EXPECT_EQ(bar.captions.back(), p.caption());
  }
  // The next report judges anew from the rate so far.
  p.setPosition(2);
  EXPECT_NE(p.caption(), bar.captions[bar.captions.size() - 2]);
  EXPECT_EQ(p.caption().find("seconds left"), std::string::npos) << p.caption();
}

TEST(TableProgress, TimeLeftIsRoundedToWhatAReaderNeeds) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {3, "about 10 seconds left"},          {41, "about 50 seconds left"},
      {80, "about 1 minute left"},           {100, "about 2 minutes left"},
      {7 * 60 + 10, "about 7 minutes left"},
  };
  for (const auto& c : cases) EXPECT_EQ(timeLeftText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace qd
