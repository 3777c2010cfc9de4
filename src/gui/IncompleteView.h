// "Maneuver Window (incomplete cubes)": the output of the incomplete-cube search, its buttons
// and the boxes for excluded faces and ignored centre twists. Shows IncompleteWindow's state and
// hands every click to it.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace qd {

class IncompleteWindow;
class Ui;

class IncompleteView final : public QDialog {
  Q_OBJECT
 public:
  IncompleteView(IncompleteWindow& window, Ui& ui, QWidget* parent);
  ~IncompleteView() override;

  QPlainTextEdit* manInfo() const { return manInfo_; }
  // Runs after "Add Solutions to Main Window" added cubes.
  std::function<void()> onAdded;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void refresh();

  IncompleteWindow& window_;
  QPlainTextEdit* manInfo_;
  QPushButton* stop_;
  QPushButton* clear_;
  QPushButton* add_;
  std::array<QCheckBox*, 6> twist_{};
  size_t shownLines_ = 0;
  bool wasVisible_ = false;
};

}  // namespace qd
