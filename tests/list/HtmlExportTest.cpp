#include "list/HtmlExport.h"

#include <fstream>
#include <sstream>

#include "list/ListTestSupport.h"

namespace qd::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The standard colours, as "Generate WCA Scramble" sets them.
constexpr ColorScheme kScheme = {0xFFFFFF, 0x0000FF, 0x008000, 0x00FFFF,
                                 0x0080FF, 0xFF0000, 0x808080};

TEST(HtmlExport, TitleAndColors) {
  EXPECT_EQ(htmlTitle("some/folder/My Cubes.v2.html"), "My Cubes");
  EXPECT_EQ(htmlTitle("page"), "page");
  // U D F B L R, each as RRGGBB.
  EXPECT_EQ(htmlColors(kScheme), "FFFFFFFFFF000080000000FFFF8000FF0000");
  EXPECT_EQ(htmlColors({0x123456, 0xABCDEF, 0, 0, 0, 0, 0}),
            "563412000000000000000000000000EFCDAB");
}

class HtmlPageTest : public ListTest {};

// A named two-phase entry, an optimal one, one with only a status text (a row without moves)
// and one with no maneuver text at all (no row).
TEST_F(HtmlPageTest, SmallListMatchesTheFixture) {
  add(cubeOf("R U R' U' (4f)", "Sexy"));
  add(cubeOf("R2 F' (2f*)"));
  ListEntry statusOnly = cubeOf("", "<b>raw</b> & more");
  add(statusOnly);
  ListEntry nothing = cubeOf("D", "omitted");
  nothing.solverManeuver.clear();
  nothing.optimalManeuver.clear();
  add(nothing);

  std::string expected = readFile(fs::path(QD_LIST_TEST_DATA) / "small-list.html");
  ASSERT_FALSE(expected.empty());
  // The fixture is kept with plain line ends; the page has CR LF.
  std::string withCrLf;
  for (char c : expected) withCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);

  const std::string page = htmlPage(list, "My Cubes", htmlColors(kScheme));
  EXPECT_EQ(page, withCrLf);

  const fs::path file = fs::temp_directory_path() / "quadrelle-html-test My Cubes.x.htm";
  exportHtmlFile(list, file, kScheme);
  EXPECT_EQ(readFile(file), htmlPage(list, "quadrelle-html-test My Cubes", htmlColors(kScheme)));
  fs::remove(file);
  EXPECT_TRUE(list.modified);  // exporting is not saving
}

TEST_F(HtmlPageTest, MarkupCharactersInNamesAndTitleAreWrittenAsReferences) {
  const struct {
    const char* name;
    const char* written;
  } cases[] = {
      {"plain name 42", "plain name 42"},  // byte for byte as before
      {"R&D", "R&amp;D"},
      {"</td></tr></table>", "&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;"},
      {"\"quoted\"", "&quot;quoted&quot;"},
      {"&nbsp;", "&amp;nbsp;"},
      {"caf\xC3\xA9 it's", "caf\xC3\xA9 it's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list.CloseList();
    add(cubeOf("R U", c.name));
    const std::string page = htmlPage(list, c.name, htmlColors(kScheme));
    EXPECT_NE(page.find(std::string("<td width=\"87%\">&nbsp;") + c.written + "</td>\r\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find(std::string("<title>") + c.written + "</title>"), std::string::npos);
    EXPECT_NE(page.find(std::string("<h1>") + c.written + "</h1>"), std::string::npos);
  }
}

TEST_F(HtmlPageTest, EmptyListHasHeadAndTailOnly) {
  EXPECT_EQ(htmlPage(list, "t", htmlColors(kScheme)),
            "<html>\r\n<head><title>t</title></head>\r\n"
            "<body><div align =\"center\"><h1>t</h1>\r\n<p>&nbsp;</p></div>\r\n"
            "<table width=\"75%\" border=\"1\" align=\"center\">\r\n"
            "</table><p>&nbsp;</p></body>\r\n</HTML>");
}

}  // namespace
}  // namespace qd::test
