// A read-only text area that follows a growing list of output lines kept by the core.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace qd {

// Appends the lines added since the last call (shown counts those already in the memo) and
// scrolls to the end unless the user has scrolled away from it; a shorter list means it was
// cleared, so the memo starts again.
void showNewLines(QPlainTextEdit* memo, const std::vector<std::string>& lines, size_t& shown);

}  // namespace qd
