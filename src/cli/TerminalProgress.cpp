#include "cli/TerminalProgress.h"

#include <unistd.h>

#include <algorithm>

#include "platform/MainLoop.h"

namespace qd::cli {

TerminalProgress::TerminalProgress(std::ostream& out, bool terminal, MainLoop* loop)
    : out_(out), terminal_(terminal), loop_(loop) {}

TerminalProgress::~TerminalProgress() { finish(); }

bool TerminalProgress::stderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void TerminalProgress::showProgress(int min, int max, const std::string& caption) {
  min_ = min;
  max_ = max;
  position_ = min;
  caption_ = caption;
  if (!terminal_) {
    out_ << caption << '\n' << std::flush;
    return;
  }
  drawnPercent_ = -2;  // force a redraw on the same line
  draw();
}

void TerminalProgress::setPosition(int position) {
  position_ = position;
  if (terminal_ && drawnPercent_ != -1) draw();
}

void TerminalProgress::processPendingMessages() {
  if (loop_) loop_->processPendingMessages();
}

void TerminalProgress::finish() {
  if (terminal_ && drawnPercent_ != -1) {
    out_ << '\n' << std::flush;
    drawnPercent_ = -1;
  }
}

void TerminalProgress::draw() {
  const long span = static_cast<long>(max_) - min_;
  const long done = std::clamp(static_cast<long>(position_) - min_, 0L, std::max(span, 0L));
  const int percent = span > 0 ? static_cast<int>(done * 100 / span) : 100;
  if (percent == drawnPercent_) return;  // redraw only what the eye can see change
  drawnPercent_ = percent;
  const int filled = percent * kBarWidth / 100;
  // \r back to the line start, \x1b[K clears what a longer caption left behind.
  out_ << '\r' << caption_ << " [" << std::string(filled, '#')
       << std::string(kBarWidth - filled, '.') << "] " << percent << "%\x1b[K" << std::flush;
}

}  // namespace qd::cli
