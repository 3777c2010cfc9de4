// Keys for the application that has the focus, sent through the X server's XTEST extension.
// The virtual-key codes become the US layout's keysyms and then whatever keycodes carry those
// keysyms on the running display. Without a reachable X display (no DISPLAY, a Wayland session
// without XWayland) or without XTEST, it says so and sends nothing.
#pragma once

#include <string>

#include "keyboard/KeySender.h"

struct _XDisplay;

namespace qd {

// The keysym of a virtual key on the US layout; 0 for a key this program never sends.
unsigned long keysymForKey(int key);

class X11KeySender final : public KeySender {
 public:
  // The display is opened at the first use, and again later if it could not be then.
  X11KeySender() = default;
  ~X11KeySender() override;
  X11KeySender(const X11KeySender&) = delete;
  X11KeySender& operator=(const X11KeySender&) = delete;

  std::string unavailableReason() const override;
  void keyDown(int key) override;
  void keyUp(int key) override;

  // Keys that had no keysym or no keycode on the display, and were not sent.
  int missingKeys() const { return missingKeys_; }

 private:
  bool open() const;
  void send(int key, bool down);

  mutable _XDisplay* display_ = nullptr;
  mutable std::string reason_;
  int missingKeys_ = 0;
};

}  // namespace qd
