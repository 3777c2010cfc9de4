// The "Symmetry Editor" page: the box of the 33 symmetry types with their pictures, "Type
// Info", the 29 element buttons with "Selfinverse", the anti-symmetry box with its lower box
// and memo, the search options and "Start Search"/"Stop Search". Everything it does is
// SymmetryEditor's; this page shows its state.
#pragma once

#include <QComboBox>
#include <QIcon>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "patterns/SymmetryEditor.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qd {

class MainControl;
class Ui;

// A combo box whose items are a 37 x 37 picture and a text 50 pixels right of it and 10 down,
// one item per 37-pixel row, the closed box drawn the same way. The picture of an item is its
// Qt::DecorationRole.
class SymmetryTypeBox final : public QComboBox {
  Q_OBJECT
 public:
  static constexpr int kRow = 37;
  explicit SymmetryTypeBox(QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class SymmetryEditorView final : public QWidget {
  Q_OBJECT
 public:
  SymmetryEditorView(MainControl& control, Ui& ui, QWidget* parent);

  void updateControls();

  SymmetryTypeBox* typeBox() const { return types_; }
  SymmetryTypeBox* subgroupBox() const { return subgroups_; }
  QToolButton* symmetryButton(int b) const { return buttons_[b]; }
  QCheckBox* selfInverseBox() const { return selfInverse_; }
  QRadioButton* antiSymmetryRadio() const { return showAnti_; }
  QRadioButton* symmetryRadio() const { return showSym_; }
  QLabel* sizeLabel() const { return size_; }
  QLabel* orderLabel() const { return order_; }
  QGroupBox* antiSymmetryGroup() const { return antiGroup_; }
  QGroupBox* buttonGroup() const { return buttonGroup_; }
  QPushButton* runButton() const { return run_; }
  QMenu* buttonMenu() const { return buttonMenu_; }

 signals:
  // Found cubes were added, or a search started or ended, or cubes were turned.
  void listChanged();

 private:
  void run(const std::function<void()>& command);
  void fillSubgroups();

  MainControl& control_;
  SymmetryEditor& editor_;
  Ui& ui_;
  SymmetryTypeBox* types_ = nullptr;
  SymmetryTypeBox* subgroups_ = nullptr;
  QLabel* size_ = nullptr;
  QLabel* order_ = nullptr;
  QRadioButton* showSym_ = nullptr;
  QRadioButton* showAnti_ = nullptr;
  QGroupBox* buttonGroup_ = nullptr;
  QGroupBox* antiGroup_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  std::array<QToolButton*, kSymmetryButtons> buttons_{};
  // Per button: its picture, and the picture framed for a raised button.
  std::array<std::array<QIcon, 2>, kSymmetryButtons> icons_{};
  QCheckBox* selfInverse_ = nullptr;
  std::array<QCheckBox*, 6> colours_{};
  std::array<QRadioButton*, 5> modes_{};
  QRadioButton* exact_ = nullptr;
  QRadioButton* higher_ = nullptr;
  QCheckBox* noSelfInverse_ = nullptr;
  QCheckBox* isomorph_ = nullptr;
  QCheckBox* continuous_ = nullptr;
  QCheckBox* findGenerators_ = nullptr;
  QPushButton* run_ = nullptr;
  QMenu* buttonMenu_ = nullptr;
  QAction* applyItem_ = nullptr;
  std::vector<int> shownLower_;
};

}  // namespace qd
