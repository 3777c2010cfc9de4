/*
 * Checks the web page that picturePage builds from a cube list, then the two ways of writing it to
 * disk. The first three tests take the page as one string and use row() to cut out a single cube's
 * table row, so that a match in another cube's row cannot satisfy a check. The file tests compare
 * the written bytes with picturePage's own result, and drive the menu command with file dialog
 * answers queued in advance.
 */
#include "list/PicturePage.h"

#include <fstream>
#include <sstream>

#include "cube/CubeDefs.h"
#include "list/ListTestSupport.h"
#include "platform/AtomicFile.h"
#include "platform/SvgCanvas.h"
#include "support/TestDir.h"

namespace qd::test {
namespace {

namespace fs = std::filesystem;

// Moves on by one character after a hit, so overlapping matches count too: "aa" occurs twice in
// "aaa".
int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Distinct colours, so that every face can be counted on the page.
constexpr ColorScheme kScheme = {0x111111, 0x2222AA, 0x33BB33, 0xCC4444,
                                 0x55DD55, 0x6666EE, 0x777777};

class PicturePageTest : public ListTest {
 protected:
  // The part of the page for the n-th cube (from 1).
  static std::string row(const std::string& page, int n) {
    // The dot and the closing tag end the number, so asking for row 1 cannot match row 10. An
    // unknown number gives an empty string.
    const size_t start = page.find("<tr><td class=\"number\">" + std::to_string(n) + ".</td>");
    if (start == std::string::npos) return {};
    return page.substr(start, page.find("</tr>", start) - start);
  }
};

TEST_F(PicturePageTest, EveryCubeGetsItsNumberPictureNameAndManeuvers) {
  add(cubeOf("R U R' U' (4f)", "Sexy & co"));
  ListEntry unsolved = cubeOf("", "<not yet>");
  // Only the stickers come from "F D2". The entry itself is made without a maneuver, so it is a
  // turned cube with no solution to show, unlike the last entry, which has no maneuver because it
  // is solved.
  unsolved.facelets = ListEntry("F D2").facelets;
  unsolved.twoPhaseLength = 31;
  add(unsolved);
  add(cubeOf("R2 F' (2f*)"));
  add(cubeOf("", "solved"));

  const std::string page = picturePage(list, "My \"Cubes\"", kScheme);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<title>My &quot;Cubes&quot;</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>My &quot;Cubes&quot;</h1>"), std::string::npos);
  EXPECT_EQ(occurrences(page, "<svg "), 4);
  // Nothing outside the page: no applet, no image file, no script.
  for (const char* outside : {"<applet", "<img", "<script", "src="})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;

  const std::string first = row(page, 1);
  EXPECT_NE(first.find("<div class=\"name\">Sexy &amp; co</div>"), std::string::npos) << first;
  // The line was read as a generator: the solver is its inverse.
  EXPECT_NE(first.find("Solver:</span> <span class=\"maneuver\">U R U' R'  (4f)</span>"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("Generator:</span> <span class=\"maneuver\">R U R' U'  (4f)</span>"),
            std::string::npos)
      << first;
  const std::string second = row(page, 2);
  EXPECT_NE(second.find("&lt;not yet&gt;"), std::string::npos) << second;
  EXPECT_NE(second.find("not solved yet"), std::string::npos) << second;
  // An empty row would pass this check as well; the two checks before it prove that the row was
  // found.
  EXPECT_EQ(second.find("Solver:"), std::string::npos) << second;
  EXPECT_NE(row(page, 3).find("(2f*)</span>"), std::string::npos);
  EXPECT_NE(row(page, 4).find("already solved"), std::string::npos) << row(page, 4);
}

TEST_F(PicturePageTest, ThePictureShowsTheCubeInTheColourScheme) {
  add(cubeOf("R", "turned"));
  ListEntry partly = cubeOf("", "partly");
  // Two stickers of a solved cube are replaced: one becomes undefined, the other keeps the colour
  // of R but hatched. Each of the counts below is therefore exactly 1.
  partly.facelets[0] = kFreeFacelet;
  partly.facelets[2] = kHatched + R;
  add(partly);
  const std::string page = picturePage(list, "t", kScheme);

  // The turned cube: 54 stickers, nine of every face colour, none in the free colour.
  const std::string turned = row(page, 1);
  // A turn moves stickers without changing their colours, so six faces of nine account for all 54
  // polygons.
  EXPECT_EQ(occurrences(turned, "<polygon "), 54);
  for (int face = 0; face < 6; ++face)
    EXPECT_EQ(occurrences(turned, "fill=\"" + svgColor(kScheme[face]) + "\""), 9) << face;

  // An undefined sticker in the free colour, a hatched one as a pattern of its colour.
  const std::string other = row(page, 2);
  EXPECT_EQ(occurrences(other, "fill=\"" + svgColor(kScheme[kFreeColorIndex]) + "\""), 1);
  EXPECT_EQ(occurrences(other, "<pattern "), 1);
  EXPECT_NE(other.find("stroke=\"" + svgColor(kScheme[R]) + "\"/></pattern>"), std::string::npos)
      << other;
  // The id carries the cube's number, 2. All pictures share one HTML document and so one set of
  // ids; without the number, two cubes with hatched stickers could refer to the same pattern.
  EXPECT_EQ(occurrences(other, "fill=\"url(#c2-h0)\""), 1);
}

TEST_F(PicturePageTest, NamesThatAreNoUtf8AreReadAsLatin1) {
  // The byte FC never occurs in UTF-8, so this name has to be converted. The literal is split
  // before "e" because a hex escape would otherwise take that letter as a further digit.
  add(cubeOf("R",
             "Gr\xFC\xDF"
             "e"));  // Latin-1
  // The same name, already in UTF-8, must pass through unchanged. Converting it again would turn
  // C3 BC into C3 83 C2 BC.
  add(cubeOf("U",
             "Gr\xC3\xBC\xC3\x9F"
             "e"));  // UTF-8
  const std::string page = picturePage(list, "t", kScheme);
  EXPECT_NE(row(page, 1).find("Gr\xC3\xBC\xC3\x9F"
                              "e"),
            std::string::npos);
  EXPECT_NE(row(page, 2).find("Gr\xC3\xBC\xC3\x9F"
                              "e"),
            std::string::npos);
}

TEST_F(PicturePageTest, TheFileIsTitledAfterItsName) {
  add(cubeOf("R", "a"));
  const fs::path dir = freshTestDir("qd-pictures");
  // The title ends at the first dot, not the last: "Best Cubes.v1.html" gives "Best Cubes".
  const fs::path file = dir / "Best Cubes.v1.html";
  exportPicturePageFile(list, file, kScheme);
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), picturePage(list, "Best Cubes", kScheme));
  EXPECT_THROW(exportPicturePageFile(list, dir / "missing folder" / "x.html", kScheme), FileError);
  fs::remove_all(dir);
}

TEST_F(PicturePageTest, TheMenuCommandAsksForTheFileAndReportsFailures) {
  add(cubeOf("R", "a"));
  const fs::path dir = freshTestDir("qd-pictures-menu");
  ui.queueFile(dir / "page");  // no extension: ".html" is added
  EXPECT_TRUE(ExportPicturePage(list, kScheme));
  EXPECT_TRUE(fs::exists(dir / "page.html"));
  EXPECT_EQ(ui.calls().back().title, "Save as Web Page with Pictures");

  // Cancelling and failing both return false; only a failure leaves a message.
  ui.queueFile(std::nullopt);  // cancelled
  EXPECT_FALSE(ExportPicturePage(list, kScheme));
  EXPECT_TRUE(ui.messages().empty());

  ui.queueFile(dir / "missing folder" / "x.html");
  EXPECT_FALSE(ExportPicturePage(list, kScheme));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_NE(ui.messages()[0].find("x.html"), std::string::npos) << ui.messages()[0];
  EXPECT_TRUE(list.modified);  // writing a page is not saving the list
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qd::test
