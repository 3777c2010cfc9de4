// Where long operations report progress: the start-up progress bar with its caption, and the
// periodic chance to handle pending messages so a window stays responsive.
#pragma once

#include <string>

namespace qd {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // Sets the range and caption of the bar (ShowProgress) and puts the position at min.
  virtual void showProgress(int min, int max, const std::string& caption) = 0;
  virtual void setPosition(int position) = 0;
  // Called from inside long loops at fixed intervals.
  virtual void processPendingMessages() = 0;
};

// Discards everything; for tests and callers that do not show progress.
class NullProgress final : public ProgressSink {
 public:
  void showProgress(int, int, const std::string&) override {}
  void setPosition(int) override {}
  void processPendingMessages() override {}
};

}  // namespace qd
