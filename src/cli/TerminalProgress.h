// Progress of long operations for the CLI: a bar redrawn in place when stderr is a terminal,
// one line per caption otherwise (logs and pipes get no carriage returns).
#pragma once

#include <ostream>
#include <string>

#include "platform/ProgressSink.h"

namespace qd {
class MainLoop;
}

namespace qd::cli {

class TerminalProgress final : public ProgressSink {
 public:
  // `loop`, if given, has its pending messages run by processPendingMessages().
  TerminalProgress(std::ostream& out, bool terminal, MainLoop* loop = nullptr);
  // Ends a drawn bar with a newline.
  ~TerminalProgress() override;

  static bool stderrIsTerminal();

  void showProgress(int min, int max, const std::string& caption) override;
  void setPosition(int position) override;
  void processPendingMessages() override;
  // Ends a drawn bar with a newline, so later output starts on a line of its own.
  void finish();

 private:
  void draw();

  static constexpr int kBarWidth = 30;
  std::ostream& out_;
  const bool terminal_;
  MainLoop* loop_;
  std::string caption_;
  int min_ = 0;
  int max_ = 0;
  int position_ = 0;
  int drawnPercent_ = -1;  // -1: no bar on the current line
};

}  // namespace qd::cli
