// Where synthesised keys go: the window system's input (X11 XTest in the program), a recorder
// in the tests. Keys are virtual-key codes (KeyTable.h); the sender maps them to its own.
#pragma once

#include <string>

namespace qd {

class KeySender {
 public:
  virtual ~KeySender() = default;

  // Empty when keys can be sent; otherwise why not, as a message for the user.
  virtual std::string unavailableReason() const = 0;
  // One event each, sent at once.
  virtual void keyDown(int key) = 0;
  virtual void keyUp(int key) = 0;
};

}  // namespace qd
