// "Web Server Setup": the port, the minimum solving time, the list limit, "Enable Web Server"
// and "Listen on all network interfaces". The form (ServSetupForm) checks and applies; this
// window shows its texts and hands over the clicks. Not modal.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace qd {

class ServSetupForm;

class ServSetupView final : public QDialog {
  Q_OBJECT
 public:
  // addAndSolveEnabled tells whether checking "Enable Web Server" warns.
  ServSetupView(ServSetupForm& form, std::function<bool()> addAndSolveEnabled, QWidget* parent);

  QLineEdit* portEdit() const { return port_; }
  QLineEdit* minTimeEdit() const { return minTime_; }
  QLineEdit* maxCubesEdit() const { return maxCubes_; }
  QCheckBox* enableBox() const { return enable_; }
  QCheckBox* allInterfacesBox() const { return allInterfaces_; }
  QLineEdit* allowOriginsEdit() const { return allowOrigins_; }
  // "OK", as the button does it.
  void OKClick();
  // "Cancel" and Escape: the dialog hides and the settings stay as they were.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showForm();

  ServSetupForm& form_;
  QLineEdit* port_;
  QLineEdit* minTime_;
  QLineEdit* maxCubes_;
  QCheckBox* enable_;
  QCheckBox* allInterfaces_;
  QLineEdit* allowOrigins_;
};

}  // namespace qd
