// The main window ("Maneuver Window"). For now its frame only: caption and menu bar.
#pragma once

#include <QMainWindow>

namespace qd {

class MainWindowView : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindowView(QWidget* parent = nullptr);
};

}  // namespace qd
