// "Save as Web Page with Pictures...": a page that shows every cube of the list as the list
// draws it, as inline SVG, with its number, name and maneuvers. It needs no file beside it and
// no plug-in, unlike the applet page of "Save as HTML..", and it shows unsolved cubes too.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cube/ColorScheme.h"

namespace qd {

class CubeList;

// Facelet size of the pictures on the page: a picture is 33 x 24 of these.
constexpr int kPictureFaceletSize = 6;

// The page, in UTF-8 (a name that is no valid UTF-8 is read as Latin-1), drawn in the colour
// scheme.
std::string picturePage(const CubeList& list, std::string_view title, const ColorScheme& scheme);
// Writes the page to file, titled after the file name as the HTML page is. Throws FileError.
void exportPicturePageFile(const CubeList& list, const std::filesystem::path& file,
                           const ColorScheme& scheme);
// The menu command: asks for the file ("html" added when it has no extension) and writes the
// page; a failure is shown in an error box. True when written.
bool ExportPicturePage(CubeList& list, const ColorScheme& scheme);

}  // namespace qd
