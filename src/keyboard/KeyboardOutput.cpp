/*
 * Types a text by looking up a key for each character, pausing, and sending press and release
 * through the KeySender.
 */
#include "keyboard/KeyboardOutput.h"

#include "keyboard/KeySender.h"
#include "keyboard/WaitClock.h"
#include "platform/MainLoop.h"

namespace qd {

KeyboardOutput::KeyboardOutput(KeySender& sender, MainLoop* loop, WaitClock& clock)
    : sender_(sender), loop_(loop), clock_(clock) {}

void KeyboardOutput::pressKey(KeyStroke stroke) {
  // Shift must go down first and come up last, or the key would count as unshifted.
  if (stroke.shift) sender_.keyDown(kVkShift);
  sender_.keyDown(stroke.key);
  sender_.keyUp(stroke.key);
  if (stroke.shift) sender_.keyUp(kVkShift);
}

void KeyboardOutput::wait(int units) {
  if (units <= 0) return;
  // A fixed end time keeps slow message handling from adding to the pause on each round.
  const int64_t end = clock_.tickMs() + int64_t{10} * units;
  while (clock_.tickMs() < end) {
    if (loop_) loop_->processPendingMessages();
    clock_.sleepMs(10);
  }
}

bool KeyboardOutput::TypeText(std::string_view text, int delay) {
  bool allTyped = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    KeyStroke stroke;
    if (const auto printable = keyForChar(c)) {
      stroke = *printable;
    } else if (c == '\t') {
      stroke = {kVkTab, false};
    } else if (c == '\r') {
      stroke = {kVkReturn, false};
    } else if (c == '\n') {
      // The return was already typed for the carriage return.
      if (i > 0 && text[i - 1] == '\r') continue;
      stroke = {kVkReturn, false};
    } else if (c == '\b') {
      stroke = {kVkBack, false};
    } else {
      // A skipped character causes no pause.
      allTyped = false;
      continue;
    }
    wait(delay);
    pressKey(stroke);
  }
  return allTyped;
}

}  // namespace qd
