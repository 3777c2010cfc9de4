// "Huge Optimal Solver": the requirements, the check box "Use Huge Optimal Solver" and OK. The
// form (HugeSolverForm) decides; this window shows its state and hands over the clicks. Not
// modal.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;

namespace qd {

class HugeSolverForm;

class HugeSolverView final : public QDialog {
  Q_OBJECT
 public:
  // afterLoading runs when OK has loaded (or failed to load) the table, so that the window
  // shows its commands and progress bar again.
  HugeSolverView(HugeSolverForm& form, std::function<void()> afterLoading, QWidget* parent);

  QCheckBox* useHugeBox() const { return checkUseHuge_; }
  QLabel* requirements() const { return label1_; }
  // "OK", as the button does it.
  void OKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  HugeSolverForm& form_;
  std::function<void()> afterLoading_;
  QLabel* label1_;
  QCheckBox* checkUseHuge_;
};

}  // namespace qd
