/*
 * Holds the rules for which answers a message box permits and which to prefer when nobody chooses,
 * and turns a failing command into an error box.
 */
#include "platform/Ui.h"

#include <exception>

namespace qd {

bool answerAllowed(MsgButtons buttons, MsgAnswer answer) {
  switch (buttons) {
    case MsgButtons::Ok:
      return answer == MsgAnswer::Ok;
    case MsgButtons::OkCancel:
      return answer == MsgAnswer::Ok || answer == MsgAnswer::Cancel;
    case MsgButtons::YesNo:
      return answer == MsgAnswer::Yes || answer == MsgAnswer::No;
    case MsgButtons::YesNoCancel:
      return answer != MsgAnswer::Ok;
  }
  return false;
}

MsgAnswer safestAnswer(MsgButtons buttons) {
  if (answerAllowed(buttons, MsgAnswer::Cancel)) return MsgAnswer::Cancel;
  if (answerAllowed(buttons, MsgAnswer::No)) return MsgAnswer::No;
  return MsgAnswer::Ok;
}

bool runShowingErrors(Ui& ui, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const std::exception& e) {
    // Only exceptions derived from std::exception end up here; one of another type passes through
    // to the caller.
    ui.messageBox(e.what(), "Error", MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
}

}  // namespace qd
