/*
 * Turns each request into a Qt dialog or clipboard call and converts the answer back to standard
 * types and the Ui enums. A dialog call returns only when the user has closed it, while the event
 * loop goes on delivering queued tasks and timers. A dismissed input or file dialog gives nullopt,
 * a dismissed message box a definite answer.
 */
#include "app/QtUi.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace qd {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

std::filesystem::path toPath(const QString& name) {
  // Uses Qt's own file name encoding, so the path holds the same bytes Qt would use to open the
  // file.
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
    // No default label here, so a compiler can warn about a new icon without a case.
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

MsgAnswer QtUi::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                           MsgButtons buttons) {
  QMessageBox box(qtIcon(icon), qs(title), qs(text), qtButtons(buttons), parent_);
  // By default Qt guesses the format, and a text that looks like HTML would lose its tags and line
  // breaks.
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
  bool ok = false;
  const QString value = QInputDialog::getText(parent_, qs(caption), qs(prompt), QLineEdit::Normal,
                                              qs(defaultValue), &ok);
  // The flag, not the text, tells Cancel from OK: an empty entry confirmed with OK is returned as
  // an empty string.
  if (!ok) return std::nullopt;
  return value.toStdString();
}

std::optional<std::filesystem::path> QtUi::openFileDialog(const std::string& title,
                                                          const std::string& filter) {
  const QString name = QFileDialog::getOpenFileName(parent_, qs(title), QString(), qs(filter));
  if (name.isEmpty()) return std::nullopt;
  return toPath(name);
}

std::optional<std::filesystem::path> QtUi::saveFileDialog(const std::string& title,
                                                          const std::string& filter) {
  // Qt asks by default before an existing file is accepted; nothing is written here.
  const QString name = QFileDialog::getSaveFileName(parent_, qs(title), QString(), qs(filter));
  if (name.isEmpty()) return std::nullopt;
  return toPath(name);
}

void QtUi::setClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(qs(text));
}

// Gives an empty string when the clipboard holds no text.
std::string QtUi::clipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

}  // namespace qd
