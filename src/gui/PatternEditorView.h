// The "Pattern Editor" page: five pattern boxes of nine cells with their face boxes and "All"
// boxes, the six pattern types to paint with, "Continuous", "Find Generators", "Clear
// Patterns" and "Start Search"/"Stop Search". Everything it does is PatternEditor's; this page
// shows its state.
#pragma once

#include <QWidget>
#include <array>

#include "patterns/PatternEditor.h"

class QCheckBox;
class QPushButton;

namespace qd {

class MainControl;
class Ui;

// A colour square: a pattern type to pick (the type shapes), or the selected type (CurShape).
class PatternShape final : public QWidget {
  Q_OBJECT
 public:
  PatternShape(int size, QWidget* parent);
  void setColor(uint32_t bgr);
  uint32_t color() const { return color_; }

 signals:
  void pressed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  uint32_t color_ = 0;
};

// The nine cells of one pattern box, 26 x 26 pixels each, 25 pixels apart.
class PatternCellGrid final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCellSize = 26;
  static constexpr int kPitch = 25;
  PatternCellGrid(PatternEditor& editor, int box, QWidget* parent);
  // The cell under a point of this widget, or -1.
  static int cellAt(const QPoint& at);
  QPoint cellCentre(int cell) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PatternEditor& editor_;
  int box_;
};

class PatternEditorView final : public QWidget {
  Q_OBJECT
 public:
  PatternEditorView(MainControl& control, Ui& ui, QWidget* parent);

  // Enables, checks and captions every control from the editor's state.
  void updateControls();

  PatternCellGrid* cells(int box) const { return cells_[box]; }
  PatternShape* typeShape(int type) const { return shapes_[type - 1]; }
  PatternShape* currentShape() const { return current_; }
  QCheckBox* faceBox(int face, int box) const { return faceBoxes_[face][box]; }
  QCheckBox* allBox(int box) const { return allBoxes_[box]; }
  QCheckBox* continuousBox() const { return continuous_; }
  QCheckBox* findGeneratorsBox() const { return findGenerators_; }
  QPushButton* clearButton() const { return clear_; }
  QPushButton* runButton() const { return run_; }

 signals:
  // Found cubes were added, or a search started or ended (the menus follow).
  void listChanged();

 private:
  void run(const std::function<void()>& command);

  MainControl& control_;
  PatternEditor& editor_;
  Ui& ui_;
  std::array<PatternCellGrid*, kPatternBoxes> cells_{};
  std::array<PatternShape*, kPatternTypes> shapes_{};
  PatternShape* current_ = nullptr;
  std::array<std::array<QCheckBox*, kPatternBoxes>, 6> faceBoxes_{};
  std::array<QCheckBox*, kPatternBoxes> allBoxes_{};
  QCheckBox* continuous_ = nullptr;
  QCheckBox* findGenerators_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* run_ = nullptr;
};

}  // namespace qd
