// "Save as HTML..": a page that shows every cube with a solving maneuver in an animated-cube
// applet, with its name and generator. The applet files (AnimCube.class, AnimCube.jar) are
// expected beside the page; they are not written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cube/ColorScheme.h"

namespace qd {

class CubeList;

// The page title for a file: its name without folder, cut before the first ".".
std::string htmlTitle(const std::filesystem::path& file);
// The applet's colours: RRGGBB (upper-case hex) of the faces U, D, F, B, L, R of the scheme.
std::string htmlColors(const ColorScheme& scheme);
// The page, lines ended by CR LF, the last one without. &, <, > and " in the title, the names
// and the maneuvers are written as character references.
std::string htmlPage(const CubeList& list, std::string_view title, std::string_view colors);

// Writes the page for the colour scheme to file. Throws FileError.
void exportHtmlFile(const CubeList& list, const std::filesystem::path& file,
                    const ColorScheme& scheme);
// The menu command: asks for the file ("htm" added when it has no extension) and writes the
// page; a failure is shown in an error box. True when written.
bool ExportHtml(CubeList& list, const ColorScheme& scheme);

}  // namespace qd
