// The small windows of the main window: "Two-Phase-Algorithm" options, "Start Search for
// Selected Cubes", "Define Maximum Autorun Thread Number", "Statistics" and the about box.
// Each shows the state of its core form and hands every click to it.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QRadioButton;

namespace qd {

class MainControl;
class OptimalBatchForm;
class StartManSetupForm;
class TwoPhaseOptionForm;
class Ui;

// A dialog that changes settings: its controls start from the settings each time it opens,
// and only "OK" hands the choices over (and writes cube.ini); "Cancel" drops them.
class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  using QDialog::QDialog;

 protected:
  void showEvent(QShowEvent* event) override;
  std::function<void()> reload_;
};

class TwoPhaseOptionsView final : public SettingsDialog {
  Q_OBJECT
 public:
  TwoPhaseOptionsView(TwoPhaseOptionForm& form, Ui& ui, QWidget* parent);
};

class StartSearchView final : public QDialog {
  Q_OBJECT
 public:
  // onStarted runs after "OK" started the searches (the list repaints).
  StartSearchView(StartManSetupForm& form, std::function<void()> onStarted, QWidget* parent);
};

class AutorunThreadsView final : public SettingsDialog {
  Q_OBJECT
 public:
  AutorunThreadsView(OptimalBatchForm& form, Ui& ui, QWidget* parent);
};

class StatisticsView final : public QDialog {
  Q_OBJECT
 public:
  explicit StatisticsView(QWidget* parent);
  void setLines(const std::vector<std::string>& lines);
  QString text() const;

 private:
  QPlainTextEdit* memo_;
};

class AboutView final : public QDialog {
  Q_OBJECT
 public:
  explicit AboutView(QWidget* parent);
};

}  // namespace qd
