#include "control/TableProgress.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace qd {

namespace {

// The share of each step in the bar, from the times of a first run here (seconds, all tables
// created): the two pruning tables are nearly all of it. "Analyzing..." runs just before the
// "Creating" step of its table and keeps the bar where it is.
struct Step {
  const char* caption;  // the start of the step's caption
  int start, end;       // its share, in seconds of the whole
};
constexpr Step kSteps[] = {
    {"Creating RawFlipSlice", 0, 2},         {"Creating flipUDslice.move", 2, 15},
    {"Creating phase1PF.prun", 22, 162},     {"Writing phase1PF.prun", 162, 165},
    {"Creating phase2P.prun", 165, 453},     {"Writing phase2P.prun", 453, 456},
    {"Creating fullCornerF.prun", 456, 467},
};
constexpr int kTotal = 467;

// The milestones of "Loading..." (the sequence's own 0..100 positions), on the same scale.
int milestone(int position) {
  if (position <= 0) return 0;
  if (position <= 30) return 2;                              // after RawFlipSlice and the classes
  if (position <= 70) return 15 + (position - 40) * 7 / 30;  // the move tables
  if (position <= 80) return 22;                             // before phase1PF
  return 456;                                                // after phase2P
}

int toBar(double seconds) {
  return static_cast<int>(
      std::lround(std::clamp(seconds / kTotal, 0.0, 1.0) * TableProgress::kBarMax));
}

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string timeLeftText(double seconds) {
  if (seconds < 60) {
    const int s = std::max(10, static_cast<int>(std::ceil(seconds / 10)) * 10);
    return "about " + std::to_string(s) + " seconds left";
  }
  const int minutes = static_cast<int>(std::lround(seconds / 60));
  return minutes == 1 ? "about 1 minute left"
                      : "about " + std::to_string(minutes) + " minutes left";
}

TableProgress::TableProgress(ProgressSink& bar, std::function<double()> seconds)
    : bar_(bar), seconds_(seconds ? std::move(seconds) : steadySeconds) {
  bar_.showProgress(0, kBarMax, "Loading...");
  shown_ = "Loading...";
}

void TableProgress::showProgress(int min, int max, const std::string& caption) {
  min_ = min;
  max_ = std::max(min + 1, max);
  step_ = caption;
  loading_ = caption == "Loading...";
  stepStart_ = stepEnd_ = overall_;
  for (const Step& s : kSteps) {
    if (caption.rfind(s.caption, 0) != 0) continue;
    stepStart_ = std::max(overall_, toBar(s.start));
    stepEnd_ = std::max(stepStart_, toBar(s.end));
    if (!creating_) {
      creating_ = true;
      createStart_ = seconds_();
      createStartOverall_ = overall_;
    }
  }
  setPosition(min);
}

void TableProgress::setPosition(int position) {
  int at = overall_;
  if (loading_) {
    at = toBar(milestone(position));
  } else if (stepEnd_ > stepStart_) {
    const double f = std::clamp(double(position - min_) / (max_ - min_), 0.0, 1.0);
    at = stepStart_ + static_cast<int>(std::lround(f * (stepEnd_ - stepStart_)));
  }
  overall_ = std::max(overall_, at);
  update();
}

void TableProgress::processPendingMessages() {
  update();
  bar_.processPendingMessages();
}

void TableProgress::update() {
  std::string text =
      step_ == "Analyzing..." ? "Analyzing the symmetries of the next table..." : step_;
  if (creating_ && overall_ < kBarMax) {
    const double now = seconds_();
    if (overall_ != estimatedAt_) {
      // The rate so far, applied to what is left; only once there is enough to judge by.
      const double elapsed = now - createStart_;
      const int done = overall_ - createStartOverall_;
      if (elapsed >= 5 && done >= 5) {
        estimate_ = elapsed * (kBarMax - overall_) / done;
        estimateTime_ = now;
        estimatedAt_ = overall_;
      }
    }
    // Some steps report only a dozen times in minutes: in between, the time goes on.
    if (estimate_ >= 0)
      text += " - " + timeLeftText(std::max(0.0, estimate_ - (now - estimateTime_)));
  }
  // The steps report often (once per block written): the bar hears only of changes.
  if (text != shown_) {
    shown_ = text;
    bar_.showProgress(0, kBarMax, shown_);
    sent_ = 0;
  }
  if (overall_ != sent_) {
    sent_ = overall_;
    bar_.setPosition(overall_);
  }
}

}  // namespace qd
