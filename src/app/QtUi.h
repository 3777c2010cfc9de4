// The core's dialogs as Qt shows them: message boxes with the exact title, text, icon and
// buttons, the input box, file dialogs and the system clipboard. Dialogs are modal to the
// window given.
#pragma once

#include "platform/Ui.h"

class QWidget;

namespace qd {

class QtUi final : public Ui {
 public:
  explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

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

 private:
  QWidget* parent_;
};

}  // namespace qd
