/*
 * Stands in for a user: each request is logged first, then answered from the front of the queue
 * for its kind, or from a fallback when that queue is empty. Message boxes fall back to a default
 * or the safest answer, input boxes to cancel or their default value, file dialogs to cancel. The
 * clipboard is a plain string held here. Nothing is locked, so calls from several threads need
 * outside ordering.
 */
#include "platform/ScriptedUi.h"

#include <stdexcept>

namespace qd {

void ScriptedUi::queueAnswer(MsgAnswer answer) { answers_.push_back(answer); }

// A queued nullopt scripts a cancelled box, which differs from an empty queue, where the
// accept-default setting decides.
void ScriptedUi::queueInput(std::optional<std::string> input) {
  inputs_.push_back(std::move(input));
}

void ScriptedUi::queueFile(std::optional<std::filesystem::path> file) {
  files_.push_back(std::move(file));
}

void ScriptedUi::setDefaultAnswer(std::optional<MsgAnswer> answer) { defaultAnswer_ = answer; }

void ScriptedUi::setAcceptInputDefault(bool accept) { acceptInputDefault_ = accept; }

// The stream is not owned and must outlive its use here.
void ScriptedUi::setEcho(std::ostream* out) { echo_ = out; }

MsgAnswer ScriptedUi::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                 MsgButtons buttons) {
  calls_.push_back({UiCall::Kind::MessageBox, text, title, icon, buttons, {}});
  // Title "Error" and text "Busy" give "Error: Busy"; an empty title drops the colon too.
  if (echo_) *echo_ << (title.empty() ? text : title + ": " + text) << '\n';
  if (!answers_.empty()) {
    MsgAnswer answer = answers_.front();
    answers_.pop_front();
    // The answer has already left the queue and the call is logged, so after the throw the next
    // box gets the following answer.
    if (!answerAllowed(buttons, answer)) {
      throw std::logic_error("scripted answer not offered by the message box \"" + text + "\"");
    }
    return answer;
  }
  // A default the box does not offer is passed over silently, unlike a queued answer, since one
  // default serves boxes with different buttons.
  if (defaultAnswer_ && answerAllowed(buttons, *defaultAnswer_)) return *defaultAnswer_;
  return safestAnswer(buttons);
}

std::optional<std::string> ScriptedUi::inputBox(const std::string& caption,
                                                const std::string& prompt,
                                                const std::string& defaultValue) {
  // The prompt goes into text and the caption into title, the reverse of the parameter order.
  calls_.push_back(
      {UiCall::Kind::InputBox, prompt, caption, MsgIcon::None, MsgButtons::OkCancel, defaultValue});
  if (!inputs_.empty()) {
    auto input = std::move(inputs_.front());
    inputs_.pop_front();
    return input;
  }
  if (acceptInputDefault_) return defaultValue;
  return std::nullopt;
}

std::optional<std::filesystem::path> ScriptedUi::fileDialog(UiCall::Kind kind,
                                                            const std::string& title,
                                                            const std::string& filter) {
  // Icon and buttons are only fillers for dialogs; the filter is kept as the detail.
  calls_.push_back({kind, {}, title, MsgIcon::None, MsgButtons::OkCancel, filter});
  if (files_.empty()) return std::nullopt;
  auto file = std::move(files_.front());
  files_.pop_front();
  return file;
}

std::optional<std::filesystem::path> ScriptedUi::openFileDialog(const std::string& title,
                                                                const std::string& filter) {
  return fileDialog(UiCall::Kind::OpenFile, title, filter);
}

std::optional<std::filesystem::path> ScriptedUi::saveFileDialog(const std::string& title,
                                                                const std::string& filter) {
  return fileDialog(UiCall::Kind::SaveFile, title, filter);
}

void ScriptedUi::setClipboardText(const std::string& text) {
  calls_.push_back({UiCall::Kind::SetClipboard, text, {}, MsgIcon::None, MsgButtons::Ok, {}});
  clipboard_ = text;
}

std::string ScriptedUi::clipboardText() {
  // Logs the text as it was at this read, so later writes do not alter the entry.
  calls_.push_back({UiCall::Kind::GetClipboard, clipboard_, {}, MsgIcon::None, MsgButtons::Ok, {}});
  return clipboard_;
}

// Rebuilt from the call log, so clearCalls() empties this list as well.
std::vector<std::string> ScriptedUi::messages() const {
  std::vector<std::string> texts;
  for (const UiCall& call : calls_) {
    if (call.kind == UiCall::Kind::MessageBox) texts.push_back(call.text);
  }
  return texts;
}

}  // namespace qd
