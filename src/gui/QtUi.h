// The core's dialogs as Qt shows them: message boxes with the exact title, text, icon and
// buttons, the input box, file dialogs and the system clipboard. Dialogs are modal to the
// window given.
#pragma once

#include <QString>
#include <functional>

#include "platform/Ui.h"

class QWidget;

namespace qd {

// The window a dialog opened now is to belong to: a visible window that stays on top of the
// others (the "Webcam" window) when there is one, since it would hide a dialog of the main
// window half or whole; else `fallback`.
QWidget* dialogParent(QWidget* fallback);

class QtUi final : public Ui {
 public:
  explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }
  // The file the window works on. File dialogs open in the folder last chosen in one (else
  // this file's folder, else the working folder); save dialogs offer its name.
  void setCurrentFile(std::function<std::filesystem::path()> currentFile) {
    currentFile_ = std::move(currentFile);
  }
  const QString& lastFolder() const { return lastDir_; }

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
  QString startPath(const std::string& filter, bool save) const;
  std::optional<std::filesystem::path> fileDialog(const std::string& title,
                                                  const std::string& filter, bool save);

  QWidget* parent_;
  std::function<std::filesystem::path()> currentFile_;
  QString lastDir_;
};

}  // namespace qd
