#include "gui/MemoLines.h"

#include <QPlainTextEdit>
#include <QScrollBar>

namespace qd {

void showNewLines(QPlainTextEdit* memo, const std::vector<std::string>& lines, size_t& shown) {
  if (lines.size() < shown) {
    memo->clear();
    shown = 0;
  }
  if (lines.size() == shown) return;
  // One append for the whole batch: a line at a time redraws the memo for each.
  QString more;
  for (size_t i = shown; i < lines.size(); ++i) {
    if (i > shown) more += QLatin1Char('\n');
    more += QString::fromStdString(lines[i]);
  }
  // The memo follows the new lines only while the user reads its end: scrolled up to read
  // earlier ones, it stays where they are.
  QScrollBar* bar = memo->verticalScrollBar();
  const int before = bar->value();
  const bool atEnd = before >= bar->maximum();
  memo->appendPlainText(more);
  shown = lines.size();
  bar->setValue(atEnd ? bar->maximum() : before);
}

}  // namespace qd
