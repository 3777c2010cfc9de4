// The "Facelet Editor" page: the paint box with the editor cube, the move, reset and add
// buttons, the maneuver box, "AutoFix Colors", and the "Edit Center Twists" dialog. Everything
// it does is FaceletEditor's or MainControl's; this page shows their state.
#pragma once

#include <QColor>
#include <QCursor>
#include <QDialog>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "editor/FaceletEditor.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace qd {

class MainControl;
class Ui;

// The editor's picture: 332 x 250 pixels, the cube at (0, 0) with facelet size 10.
class FacePaintBox final : public QWidget {
  Q_OBJECT
 public:
  FacePaintBox(FaceletEditor& editor, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  FaceletEditor& editor_;
  QCursor bucket_;
  QCursor pipette_;
  bool overCentre_ = false;
};

// A face's button of "Apply Move": the left button turns clockwise, the right button
// anticlockwise on release, showing "R'" while held.
class MoveButton final : public QPushButton {
  Q_OBJECT
 public:
  MoveButton(FaceletEditor& editor, int face, QWidget* parent);
  void showState();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  FaceletEditor& editor_;
  int face_;
};

class CenterTwistsView final : public QDialog {
  Q_OBJECT
 public:
  CenterTwistsView(FaceletEditor& editor, QWidget* parent);
  // The radio buttons follow the cube's twists, Ok its parity rule.
  void showState();
  QRadioButton* radio(int face, int twist) const { return radios_[face][twist]; }
  QPushButton* okButton() const { return ok_; }

 private:
  FaceletEditor& editor_;
  std::array<std::array<QRadioButton*, 4>, 6> radios_{};
  QPushButton* ok_ = nullptr;
};

class FaceletEditorView final : public QWidget {
  Q_OBJECT
 public:
  FaceletEditorView(MainControl& control, Ui& ui, QWidget* parent);

  // Enables and captions every control from the current state.
  void updateControls();

  FacePaintBox* paintBox() const { return paintBox_; }
  MoveButton* moveButton(int face) const { return moveButtons_[face]; }
  QPushButton* button(const QString& caption) const;
  QLineEdit* maneuverEdit() const { return maneuverEdit_; }
  QCheckBox* autoFixBox() const { return autoFix_; }
  CenterTwistsView* centerTwistsView() const { return centerView_; }
  // The colour dialog of "Customize Selected Color"; tests answer it themselves.
  std::function<std::optional<QColor>(const QColor& initial)> chooseColor;

 signals:
  // Entries were added, or every cube picture needs repainting.
  void listChanged();

 private:
  void run(const std::function<void()>& command);
  QPushButton* addButton(QWidget* parent, const QString& caption,
                         const std::function<void()>& handler);

  MainControl& control_;
  FaceletEditor& editor_;
  Ui& ui_;
  FacePaintBox* paintBox_ = nullptr;
  std::array<MoveButton*, 6> moveButtons_{};
  std::vector<QPushButton*> buttons_;
  QPushButton* addSolve_ = nullptr;
  QPushButton* addGenerate_ = nullptr;
  QLineEdit* maneuverEdit_ = nullptr;
  QCheckBox* autoFix_ = nullptr;
  CenterTwistsView* centerView_ = nullptr;
};

}  // namespace qd
