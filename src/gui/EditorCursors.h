// The two cursors of the editor pages: the paint bucket ("Eimer") over what a click paints,
// and the colour picker ("Pipette") over what a click picks a colour from.
#pragma once

#include <QCursor>

namespace qd {

QCursor bucketCursor();
QCursor pipetteCursor();

}  // namespace qd
