// Typing text into whatever application has the keyboard focus, key by key, with an optional
// pause before each key. Pauses keep handling the main loop's messages, so the window stays
// responsive (and its timers run) while a long text is typed. Main thread only.
#pragma once

#include <string_view>

#include "keyboard/KeyTable.h"

namespace qd {

class KeySender;
class MainLoop;
class WaitClock;

class KeyboardOutput {
 public:
  // loop: whose pending messages are handled while waiting; null for none.
  KeyboardOutput(KeySender& sender, MainLoop* loop, WaitClock& clock);

  // Types `text`; `delay` is the pause before each key in units of 10 milliseconds. Printable
  // characters use the US key table; tab, carriage return and backspace press their keys, and a
  // line feed is a return unless it follows a carriage return (CR LF is one line end). Returns
  // false when some character has no key: it is skipped, the others are still typed.
  bool TypeText(std::string_view text, int delay);

  // Press and release, inside Shift when the stroke asks for it.
  void pressKey(KeyStroke stroke);
  // Waits `units` x 10 milliseconds, handling pending messages in between.
  void wait(int units);

  KeySender& sender() { return sender_; }

 private:
  KeySender& sender_;
  MainLoop* loop_;
  WaitClock& clock_;
};

}  // namespace qd
