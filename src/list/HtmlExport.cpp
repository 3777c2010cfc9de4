#include "list/HtmlExport.h"

#include <cstdio>
#include <optional>

#include "list/CubeList.h"
#include "list/ListEntry.h"
#include "platform/AtomicFile.h"
#include "platform/SvgCanvas.h"
#include "platform/Ui.h"

namespace qd {

namespace {

// Text up to its first "(", the length comment left out.
std::string_view beforeComment(std::string_view text) { return text.substr(0, text.find('(')); }

// One table row: the applet playing the solving maneuver, then the name and the generator.
void appendRow(std::string& page, const ListEntry& e, std::string_view colors) {
  const std::string& solving = bestSolvingManeuver(e);
  const std::string generator = invertManeuverText(solving);
  const auto line = [&page](std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    page.append(a).append(b).append(c).append("\r\n");
  };
  line("<tr><td width=\"120\">");
  line("<applet code=\"AnimCube.class\" archive=\"AnimCube.jar\" width=\"120\" height=\"140\">");
  // Names come from the user and from files: markup characters in them are written as
  // references, so that they show as typed and cannot break the page. Other texts stay as
  // they are, byte for byte.
  line("<param name=\"move\" value=\"", escapeMarkup(beforeComment(solving)), "\">");
  line("<param name=\"bgcolor\" value=\"FFFFFF\">");
  line("<param name=\"colorscheme\" value=\"012345\">");
  line("<param name=\"colors\" value=\"", colors, "\">");
  line("<param name=\"butbgcolor\" value=\"99AACC\">");
  line("<param name=\"initrevmove\" value=\"#\">");
  line("<param name=\"movetext\" value=\"0\">");
  line("<param name=\"metric\" value=\"2\">");
  line("<param name=\"fonttype\" value=\"2\">");
  line("</applet></td>");
  line("<td width=\"89%\">");
  line("<table width=\"100%\" border=\"1\">");
  line("<tr>");
  line("<td width=\"13%\"><div align=\"center\">Name</div></td>");
  line("<td width=\"87%\">&nbsp;", escapeMarkup(e.name), "</td>");
  line("</tr>");
  line("<tr>");
  line("<td><div align=\"center\">Generator</div></td>");
  line("<td>&nbsp;", escapeMarkup(beforeComment(generator)), "</td>");
  line("</tr>");
  line("</table>");
  line("</td>");
  line("</tr>");
}

}  // namespace

std::string htmlTitle(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  return name.substr(0, name.find('.'));
}

std::string htmlColors(const ColorScheme& scheme) {
  static constexpr int kOrder[6] = {0, 3, 2, 5, 4, 1};  // U D F B L R
  std::string colors;
  for (const int face : kOrder) {
    const uint32_t c = scheme[face];  // 0x00BBGGRR
    char group[7];
    std::snprintf(group, sizeof group, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    colors += group;
  }
  return colors;
}

std::string htmlPage(const CubeList& list, std::string_view title, std::string_view colors) {
  std::string page;
  const std::string t = escapeMarkup(title);
  page += "<html>\r\n";
  page += "<head><title>" + t + "</title></head>\r\n";
  page += "<body><div align =\"center\"><h1>" + t + "</h1>\r\n";
  page += "<p>&nbsp;</p></div>\r\n";
  page += "<table width=\"75%\" border=\"1\" align=\"center\">\r\n";
  for (int i = 0; i < list.count(); ++i) {
    const ListEntry& e = list.entry(i);
    if (e.optimalManeuver.empty() && e.solverManeuver.empty()) continue;
    appendRow(page, e, colors);
  }
  page += "</table><p>&nbsp;</p></body>\r\n";
  page += "</HTML>";
  return page;
}

void exportHtmlFile(const CubeList& list, const std::filesystem::path& file,
                    const ColorScheme& scheme) {
  writeFileReplacing(file, htmlPage(list, htmlTitle(file), htmlColors(scheme)));
}

bool ExportHtml(CubeList& list, const ColorScheme& scheme) {
  std::optional<std::filesystem::path> file =
      list.ui().saveFileDialog("Save as HTML", "Html File (*.html)");
  if (!file) return false;
  if (!file->has_extension()) file->replace_extension(".htm");
  try {
    exportHtmlFile(list, *file, scheme);
  } catch (const FileError& e) {
    list.ui().messageBox(e.what(), "Error", MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  return true;
}

}  // namespace qd
