// Dialog sizes that follow the fonts in use rather than fixed pixel sizes.
#pragma once

class QWidget;

namespace qd {

// The window manager draws the title bar in its own (often bolder and wider) font and cuts a
// title that does not fit ("Add Ran… m Cubes"). Makes the dialog at least as wide as its title
// needs in a bold font, plus room for the frame's buttons.
void fitTitle(QWidget* dialog);

}  // namespace qd
