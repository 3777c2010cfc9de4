// The dialogs the core may show: message boxes, the input box, file dialogs, the clipboard.
// The GUI shows real dialogs; headless front ends and the tests answer from a script.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qd {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// Whether `answer` is one of the buttons of `buttons`.
bool answerAllowed(MsgButtons buttons, MsgAnswer answer);
// The answer that changes nothing: Cancel where offered, else No, else Ok.
MsgAnswer safestAnswer(MsgButtons buttons);

class Ui;

// Runs a user's command; an exception it throws is shown in an "Error" box instead of ending
// the program. False when it threw.
bool runShowingErrors(Ui& ui, const std::function<void()>& command);

class Ui {
 public:
  virtual ~Ui() = default;

  // A modal message box; returns the button chosen.
  virtual MsgAnswer messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                               MsgButtons buttons = MsgButtons::Ok) = 0;
  // A one-line input; nullopt when cancelled.
  virtual std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                              const std::string& defaultValue) = 0;
  // File dialogs; `filter` lists name patterns as in "Maneuver files (*.txt);;All files (*)".
  // nullopt when cancelled.
  virtual std::optional<std::filesystem::path> openFileDialog(const std::string& title,
                                                              const std::string& filter) = 0;
  virtual std::optional<std::filesystem::path> saveFileDialog(const std::string& title,
                                                              const std::string& filter) = 0;
  virtual void setClipboardText(const std::string& text) = 0;
  virtual std::string clipboardText() = 0;
};

}  // namespace qd
