// A Ui that answers from a script and remembers every call: the tests check which message was
// shown, the CLI uses it with fixed answers (and echoes message boxes to stderr).
#pragma once

#include <deque>
#include <ostream>
#include <vector>

#include "platform/Ui.h"

namespace qd {

struct UiCall {
  enum class Kind { MessageBox, InputBox, OpenFile, SaveFile, SetClipboard, GetClipboard };
  Kind kind;
  std::string text;   // message text, input prompt, clipboard text
  std::string title;  // box title, input caption, dialog title
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  std::string detail;  // input default value, dialog filter
};

class ScriptedUi final : public Ui {
 public:
  // Answers are used in the order queued, each kind from its own queue. A queued message answer
  // that the box does not offer throws std::logic_error: the script and the code disagree.
  void queueAnswer(MsgAnswer answer);
  void queueInput(std::optional<std::string> input);
  void queueFile(std::optional<std::filesystem::path> file);

  // With the message queue empty: this answer when the box offers it, else (and by default)
  // the safest answer of the box.
  void setDefaultAnswer(std::optional<MsgAnswer> answer);
  // With the input queue empty: accept the box's default value instead of cancelling.
  void setAcceptInputDefault(bool accept);
  // Writes every message box as "title: text" (or just the text) to `out`; null for silence.
  void setEcho(std::ostream* out);

  MsgAnswer messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                       MsgButtons buttons = MsgButtons::Ok) override;
  std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& defaultValue) override;
  std::optional<std::filesystem::path> openFileDialog(const std::string& title,
                                                      const std::string& filter) override;
  std::optional<std::filesystem::path> saveFileDialog(const std::string& title,
                                                      const std::string& filter) override;
  void setClipboardText(const std::string& text) override;
  std::string clipboardText() override;

  const std::vector<UiCall>& calls() const { return calls_; }
  // The texts of the message boxes shown, in order.
  std::vector<std::string> messages() const;
  void clearCalls() { calls_.clear(); }
  // Answers still queued, so a test can tell that every scripted answer was asked for.
  size_t unusedAnswers() const { return answers_.size() + inputs_.size() + files_.size(); }

 private:
  std::optional<std::filesystem::path> fileDialog(UiCall::Kind kind, const std::string& title,
                                                  const std::string& filter);

  std::deque<MsgAnswer> answers_;
  std::deque<std::optional<std::string>> inputs_;
  std::deque<std::optional<std::filesystem::path>> files_;
  std::optional<MsgAnswer> defaultAnswer_;
  bool acceptInputDefault_ = false;
  std::ostream* echo_ = nullptr;
  std::string clipboard_;
  std::vector<UiCall> calls_;
};

}  // namespace qd
