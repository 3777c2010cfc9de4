#include "gui/QtUi.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include "gui/DialogFit.h"

namespace qd {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

std::filesystem::path toPath(const QString& name) {
  const QByteArray local = QFile::encodeName(name);
  return std::filesystem::path(std::string(local.constData(), local.size()));
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Warning:
      return QMessageBox::Warning;
    case MsgIcon::Error:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

}  // namespace

QWidget* dialogParent(QWidget* fallback) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->isMinimized() && (w->windowFlags() & Qt::WindowStaysOnTopHint) &&
        !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
      return w;
  return fallback;
}

MsgAnswer QtUi::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                           MsgButtons buttons) {
  QWidget* parent = dialogParent(parent_);
  // An empty title would show the program's file name ("quadrelle") in the title bar: a
  // blank keeps the bar empty.
  const QString shownTitle = title.empty() ? QStringLiteral(" ") : qs(title);
  QMessageBox box(qtIcon(icon), shownTitle, qs(text), qtButtons(buttons), parent);
  // Above the window that stays on top as well: a window manager may stack a dialog of it
  // with the ordinary windows.
  if (parent != parent_) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.setTextFormat(Qt::PlainText);
  const int chosen = box.exec();
  switch (chosen) {
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    case QMessageBox::Cancel:
      return MsgAnswer::Cancel;
    case QMessageBox::Ok:
      return MsgAnswer::Ok;
    default:
      // Escape or the window's close button: whatever changes nothing.
      return safestAnswer(buttons);
  }
}

std::optional<std::string> QtUi::inputBox(const std::string& caption, const std::string& prompt,
                                          const std::string& defaultValue) {
  QInputDialog dialog(dialogParent(parent_));
  dialog.setWindowTitle(qs(caption));
  dialog.setLabelText(qs(prompt));
  dialog.setTextValue(qs(defaultValue));
  fitTitle(&dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

QString QtUi::startPath(const std::string& filter, bool save) const {
  const std::filesystem::path current = currentFile_ ? currentFile_() : std::filesystem::path();
  const QFileInfo currentInfo(QFile::decodeName(current.string().c_str()));
  QString dir = lastDir_;
  if (dir.isEmpty() && currentInfo.isAbsolute()) dir = currentInfo.absolutePath();
  if (dir.isEmpty()) dir = QDir::currentPath();
  if (!save || current.empty()) return dir;
  // The current file's name, with the extension the dialog saves (an HTML page of "cubes.txt"
  // is offered as "cubes.html").
  QString name = currentInfo.fileName();
  const QRegularExpressionMatch ext =
      QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(qs(filter));
  if (ext.hasMatch()) name = currentInfo.completeBaseName() + QLatin1Char('.') + ext.captured(1);
  return QDir(dir).filePath(name);
}

std::optional<std::filesystem::path> QtUi::fileDialog(const std::string& title,
                                                      const std::string& filter, bool save) {
  const QString start = startPath(filter, save);
  QWidget* parent = dialogParent(parent_);
  const QString name = save ? QFileDialog::getSaveFileName(parent, qs(title), start, qs(filter))
                            : QFileDialog::getOpenFileName(parent, qs(title), start, qs(filter));
  if (name.isEmpty()) return std::nullopt;
  lastDir_ = QFileInfo(name).absolutePath();
  return toPath(name);
}

std::optional<std::filesystem::path> QtUi::openFileDialog(const std::string& title,
                                                          const std::string& filter) {
  return fileDialog(title, filter, false);
}

std::optional<std::filesystem::path> QtUi::saveFileDialog(const std::string& title,
                                                          const std::string& filter) {
  return fileDialog(title, filter, true);
}

void QtUi::setClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(qs(text));
}

std::string QtUi::clipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

}  // namespace qd
