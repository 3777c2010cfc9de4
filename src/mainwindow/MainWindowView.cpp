#include "mainwindow/MainWindowView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace qd {

MainWindowView::MainWindowView(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("untitled.txt - Quadrelle " QUADRELLE_VERSION));
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* exit = file->addAction(tr("E&xit"));
  connect(exit, &QAction::triggered, this, &QWidget::close);
}

}  // namespace qd
