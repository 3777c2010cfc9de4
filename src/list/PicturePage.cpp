#include "list/PicturePage.h"

#include <optional>

#include "cube/ManeuverText.h"
#include "list/CubeList.h"
#include "list/HtmlExport.h"
#include "list/ListEntry.h"
#include "platform/AtomicFile.h"
#include "platform/SvgCanvas.h"
#include "platform/Ui.h"

namespace qd {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when there is no valid one.
size_t utf8Sequence(std::string_view s, size_t i) {
  const auto byte = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t n;
  if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4;
  else
    return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  // No overlong forms, surrogates or code points beyond U+10FFFF.
  const unsigned char c1 = byte(i + 1);
  if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
      (c == 0xF4 && c1 >= 0x90))
    return 0;
  return n;
}

// Names typed in the window are UTF-8; names from older files may be Latin-1. Every byte that
// starts no valid UTF-8 sequence is taken as a Latin-1 character.
std::string utf8Text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t n = utf8Sequence(s, i);
    if (n > 0) {
      out.append(s.substr(i, n));
      i += n;
      continue;
    }
    const auto c = static_cast<unsigned char>(s[i++]);
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string pageText(std::string_view s) { return escapeMarkup(utf8Text(s)); }

// The entry's picture as the list draws it, placed at the picture's origin.
std::string picture(const ListEntry& entry, int number, const ColorScheme& scheme) {
  constexpr int c = kPictureFaceletSize;
  SvgCanvas canvas(33 * c + 1, 24 * c + 1, "c" + std::to_string(number));
  entry.draw(canvas, {0, 0, c, entry.placement.displayMask}, scheme);
  return canvas.svg();
}

void appendManeuver(std::string& page, const char* label, const std::string& text) {
  page += "<div><span class=\"label\">";
  page += label;
  page += "</span> <span class=\"maneuver\">" + pageText(text) + "</span></div>\n";
}

}  // namespace

std::string picturePage(const CubeList& list, std::string_view title, const ColorScheme& scheme) {
  const std::string t = pageText(title);
  std::string page =
      "<!DOCTYPE html>\n"
      "<html>\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<title>" +
      t +
      "</title>\n"
      "<style>\n"
      "body { font-family: sans-serif; margin: 2em; }\n"
      "h1 { text-align: center; }\n"
      "table { border-collapse: collapse; margin: 0 auto; }\n"
      "td { border: 1px solid #999; padding: 6px 12px; vertical-align: middle; }\n"
      "td.number { text-align: right; }\n"
      ".name { font-weight: bold; margin-bottom: 4px; }\n"
      ".label { color: #555; }\n"
      ".maneuver { font-family: monospace; }\n"
      "</style>\n"
      "</head>\n"
      "<body>\n"
      "<h1>" +
      t +
      "</h1>\n"
      "<table>\n";
  for (int i = 0; i < list.count(); ++i) {
    const ListEntry& e = list.entry(i);
    page += "<tr><td class=\"number\">" + std::to_string(i + 1) + ".</td>\n";
    page += "<td class=\"picture\">" + picture(e, i + 1, scheme) + "</td>\n";
    page += "<td>\n<div class=\"name\">" + pageText(e.name) + "</div>\n";
    const std::string& solving = bestSolvingManeuver(e);
    if (solving.empty()) {
      // An empty maneuver line is the solved cube itself, with nothing to do.
      page += e.twoPhaseLength == 0 ? "<div class=\"label\">already solved</div>\n"
                                    : "<div class=\"label\">not solved yet</div>\n";
    } else {
      appendManeuver(page, "Solver:", solving);
      appendManeuver(page, "Generator:", invertManeuverText(solving));
    }
    page += "</td></tr>\n";
  }
  page +=
      "</table>\n"
      "</body>\n"
      "</html>\n";
  return page;
}

void exportPicturePageFile(const CubeList& list, const std::filesystem::path& file,
                           const ColorScheme& scheme) {
  writeFileReplacing(file, picturePage(list, htmlTitle(file), scheme));
}

bool ExportPicturePage(CubeList& list, const ColorScheme& scheme) {
  std::optional<std::filesystem::path> file =
      list.ui().saveFileDialog("Save as Web Page with Pictures", "Html File (*.html)");
  if (!file) return false;
  if (!file->has_extension()) file->replace_extension(".html");
  try {
    exportPicturePageFile(list, *file, scheme);
  } catch (const FileError& e) {
    list.ui().messageBox(e.what(), "Error", MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  return true;
}

}  // namespace qd
