// One progress bar over the whole table sequence of start-up. The table steps each report their
// own range and caption ("Creating phase2P.prun (21.2 MB)" 0..18, "Writing phase2P.prun"
// 0..8074, "Loading..." 0..100 between them); shown as they come, the bar would run from empty
// to full a dozen times. This sink places every step in its share of one bar, by how long the
// step takes when everything is created, and once enough of the work is done it tells how long
// the rest will take on this machine.
#pragma once

#include <functional>
#include <string>

#include "platform/ProgressSink.h"

namespace qd {

class TableProgress final : public ProgressSink {
 public:
  static constexpr int kBarMax = 1000;

  // `bar` is the window's progress bar; `seconds` tells the time (a steady clock by default).
  explicit TableProgress(ProgressSink& bar, std::function<double()> seconds = {});

  void showProgress(int min, int max, const std::string& caption) override;
  void setPosition(int position) override;
  // The steps call this often between their reports: the time left counts down meanwhile.
  void processPendingMessages() override;

  // Where the bar stands, 0..kBarMax; it never moves back.
  int overall() const { return overall_; }
  // The caption the bar shows: what is being done, and the time left once it can be judged.
  const std::string& caption() const { return shown_; }

 private:
  void update();

  ProgressSink& bar_;
  std::function<double()> seconds_;
  std::string step_ = "Loading...";  // the step's own caption
  int min_ = 0, max_ = 100;
  int stepStart_ = 0, stepEnd_ = 0;  // the step's share of the bar
  bool loading_ = true;    // "Loading...": the position is a milestone of the whole sequence
  bool creating_ = false;  // some table has been created (only then is the rest worth timing)
  double createStart_ = 0;
  int createStartOverall_ = 0;
  int overall_ = 0;
  // The last estimate of the time left, made when the bar stood at estimatedAt_, at the time
  // estimateTime_; it counts down until the bar moves on and a new one is made.
  int estimatedAt_ = -1;
  double estimateTime_ = 0;
  double estimate_ = -1;
  int sent_ = 0;  // the position the bar was last given
  std::string shown_;
};

// "about 7 minutes left", "about 40 seconds left": a rough, readable amount.
std::string timeLeftText(double seconds);

}  // namespace qd
