// "Coset Explorer": the memo with the coset search's output and its four buttons. Shows
// CosetExplorer's state and hands every click to it.
#pragma once

#include <QDialog>
#include <functional>

#include "gui/QtUi.h"

class QPlainTextEdit;
class QPushButton;

namespace qd {

class CosetExplorer;

class CosetExplorerView final : public QDialog {
  Q_OBJECT
 public:
  CosetExplorerView(CosetExplorer& explorer, QWidget* parent);
  ~CosetExplorerView() override;

  QPlainTextEdit* info() const { return info_; }
  // Runs after every change of the explorer (the main window updates its menu and list).
  std::function<void()> onChanged;

 protected:
  // The window closes only through "Exit Search", which asks first.
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void refresh();

  CosetExplorer& explorer_;
  // Message boxes above this window, which stays on top of the main window.
  QtUi ui_;
  QPlainTextEdit* info_;
  QPushButton* start_;
  QPushButton* stop_;
  QPushButton* add_;
  QPushButton* exit_;
  size_t shownLines_ = 0;
};

}  // namespace qd
