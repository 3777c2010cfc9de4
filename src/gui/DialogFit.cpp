#include "gui/DialogFit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace qd {

namespace {
// The close button, the window menu and the margins of a typical frame.
constexpr int kTitleBarExtra = 140;
}  // namespace

void fitTitle(QWidget* dialog) {
  QFont titleFont = dialog->font();
  titleFont.setBold(true);
  const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(dialog->windowTitle());
  const int needed = titleWidth + kTitleBarExtra;
  dialog->setMinimumWidth(
      std::max({dialog->minimumWidth(), dialog->minimumSizeHint().width(), needed}));
  // Some dialogs (the input box) fix their size from their layout's contents, which overrides
  // the minimum above: the text label carries the width for them.
  if (auto* label = dialog->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    label->setMinimumWidth(std::max(label->minimumWidth(), needed));
}

}  // namespace qd
