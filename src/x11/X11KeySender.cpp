/*
 * Turns virtual-key codes into key presses and releases on the X server. A key goes through
 * keysymForKey to a keysym, then to the keycode the open display has for it, and out as an XTEST
 * event. open() runs before each send and keeps either the connection in display_ or the cause of
 * the failure in reason_, which unavailableReason() passes on.
 */
#include "x11/X11KeySender.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

#include "keyboard/KeyTable.h"

namespace qd {

unsigned long keysymForKey(int key) {
  // The digit keysyms are consecutive, as the letter keysyms are, so an offset is enough: '7'
  // gives XK_0 + 7.
  if (key >= '0' && key <= '9') return XK_0 + (key - '0');
  // The letter keys' own keysyms are the lower-case ones; Shift gives the capitals.
  if (key >= 'A' && key <= 'Z') return XK_a + (key - 'A');
  switch (key) {
    case kVkBack:
      return XK_BackSpace;
    case kVkTab:
      return XK_Tab;
    case kVkReturn:
      return XK_Return;
    case kVkShift:
      return XK_Shift_L;
    case 32:
      return XK_space;
    case 186:
      return XK_semicolon;
    case 187:
      return XK_equal;
    case 188:
      return XK_comma;
    case 189:
      return XK_minus;
    case 190:
      return XK_period;
    case 191:
      return XK_slash;
    case 192:
      return XK_grave;
    case 219:
      return XK_bracketleft;
    case 220:
      return XK_backslash;
    case 221:
      return XK_bracketright;
    case 222:
      return XK_apostrophe;
    default:
      return 0;
  }
}

X11KeySender::~X11KeySender() {
  if (display_) XCloseDisplay(display_);
}

// A failure leaves display_ null, so the next call reads the environment and tries again.
bool X11KeySender::open() const {
  if (display_) return true;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    reason_ = (wayland && *wayland)
                  ? "Keys cannot be typed into other programs: this Wayland session has no X "
                    "display (XWayland is not running). Nothing was typed."
                  : "Keys cannot be typed into other programs: no X display is set (DISPLAY is "
                    "empty). Nothing was typed.";
    return false;
  }
  _XDisplay* d = XOpenDisplay(name);
  if (!d) {
    reason_ = std::string("Keys cannot be typed into other programs: the X display \"") + name +
              "\" cannot be opened. Nothing was typed.";
    return false;
  }
  int event, error, major, minor;
  // display_ is set only after this check, and the destructor closes nothing else, so a connection
  // without XTEST has to be closed here.
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
    XCloseDisplay(d);
    reason_ = std::string("Keys cannot be typed into other programs: the X display \"") + name +
              "\" has no XTEST extension. Nothing was typed.";
    return false;
  }
  display_ = d;
  reason_.clear();
  return true;
}

std::string X11KeySender::unavailableReason() const { return open() ? std::string() : reason_; }

void X11KeySender::send(int key, bool down) {
  if (!open()) return;
  const unsigned long sym = keysymForKey(key);
  const KeyCode code = sym ? XKeysymToKeycode(display_, sym) : 0;
  if (code == 0) {
    // Only the press counts, so pressing and releasing one unsendable key adds 1, not 2.
    if (down) ++missingKeys_;
    return;
  }
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  // Xlib buffers requests; without the flush the event could wait in this process until a later
  // call.
  XFlush(display_);
}

void X11KeySender::keyDown(int key) { send(key, true); }

void X11KeySender::keyUp(int key) { send(key, false); }

}  // namespace qd
