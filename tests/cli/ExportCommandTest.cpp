// `quadrelle export`, run through the command-line front end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/BuiltinCommands.h"
#include "cli/Cli.h"
#include "list/ManeuverFiles.h"
#include "support/TestDir.h"

namespace qd::cli {
namespace {

namespace fs = std::filesystem;

class ExportCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshTestDir("quadrelle-export");
    registry.add(exportCommand());
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int run(std::vector<std::string> args) {
    std::ostringstream out, errStream;
    args.insert(args.begin(), "export");
    const int code = runCli(args, registry, out, errStream);
    err = errStream.str();
    outText = out.str();
    return code;
  }

  fs::path dir;
  CommandRegistry registry;
  std::string err;
  std::string outText;
};

TEST_F(ExportCommandTest, RewritesAManeuverFile) {
  const fs::path in = write("in.txt", "R U R' U' (4f) // Sexy\nR2 F' (2f*)\nL\n");
  EXPECT_EQ(run({in.string(), "-o", (dir / "out.txt").string()}), ExitOk) << err;
  EXPECT_EQ(read("out.txt"), "R U R' U'  (4f)   //Sexy\r\nR2 F'  (2f*) \r\nL  \r\n");
  EXPECT_NE(err.find("3 cubes"), std::string::npos) << err;
}

TEST_F(ExportCommandTest, IsomorphismOptions) {
  // R and L are symmetric forms of one cube.
  const fs::path in = write("in.txt", "R\nL\nU F\n");
  EXPECT_EQ(run({in.string(), "-o", (dir / "all.txt").string()}), ExitOk);
  EXPECT_EQ(read("all.txt"), "R  \r\nL  \r\nU F  \r\n");
  EXPECT_EQ(run({in.string(), "-o", (dir / "skip.txt").string(), "--skip-isomorphic"}), ExitOk);
  EXPECT_EQ(read("skip.txt"), "R  \r\nU F  \r\n");

  // A cube and its inverse, which is no symmetric form of it.
  const fs::path inv = write("inv.txt", "R U2 F' D L B2 U'\nU B2 L' D' F U2 R'\n");
  EXPECT_EQ(run({inv.string(), "-o", (dir / "a.txt").string(), "--skip-isomorphic"}), ExitOk);
  EXPECT_EQ(read("a.txt"), "R U2 F' D L B2 U'  \r\nU B2 L' D' F U2 R'  \r\n");
  EXPECT_EQ(
      run({inv.string(), "-o", (dir / "b.txt").string(), "--skip-isomorphic", "--iso-inverse"}),
      ExitOk);
  EXPECT_EQ(read("b.txt"), "R U2 F' D L B2 U'  \r\n");
}

TEST_F(ExportCommandTest, HtmlForHtmAndHtmlNames) {
  const fs::path in = write("in.txt", "R U //x\n");
  for (const char* name : {"page.html", "Page.HTM"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(run({in.string(), "-o", (dir / name).string()}), ExitOk);
    const std::string page = read(name);
    EXPECT_EQ(page.rfind("<html>\r\n<head><title>", 0), 0u) << page.substr(0, 40);
    EXPECT_NE(page.find("<param name=\"move\" value=\"U' R' \">"), std::string::npos);
    EXPECT_NE(page.find("&nbsp;x</td>"), std::string::npos);
  }
}

TEST_F(ExportCommandTest, PicturesWriteTheWebPageWithPicturesWhateverTheName) {
  const fs::path in = write("in.txt", "R U //x\nF\n");
  for (const char* name : {"pictures.html", "pictures.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(run({in.string(), "-o", (dir / name).string(), "--pictures"}), ExitOk) << err;
    const std::string page = read(name);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << page.substr(0, 40);
    EXPECT_NE(page.find("<title>pictures</title>"), std::string::npos);
    size_t pictures = 0;
    for (size_t at = page.find("<svg "); at != std::string::npos; at = page.find("<svg ", at + 1))
      ++pictures;
    EXPECT_EQ(pictures, 2u);
    EXPECT_NE(page.find("<div class=\"name\">x</div>"), std::string::npos);
  }
}

TEST_F(ExportCommandTest, PagesDrawInTheColourSchemeOfCubeIni) {
  const fs::path in = write("in.txt", "R U\n");
  write("cube.ini", "[Color Scheme]\nUColor=$123456\n");
  const char* saved = std::getenv("QUADRELLE_DATA_DIR");
  const std::string before = saved ? saved : "";
  setenv("QUADRELLE_DATA_DIR", dir.c_str(), 1);
  EXPECT_EQ(run({in.string(), "-o", (dir / "p.html").string(), "--pictures"}), ExitOk) << err;
  EXPECT_EQ(run({in.string(), "-o", (dir / "applet.html").string()}), ExitOk) << err;
  if (saved)
    setenv("QUADRELLE_DATA_DIR", before.c_str(), 1);
  else
    unsetenv("QUADRELLE_DATA_DIR");
  // U's nine stickers in the colour of cube.ini, the others in its defaults (R yellow).
  const std::string page = read("p.html");
  size_t u = 0;
  for (size_t at = page.find("fill=\"#563412\""); at != std::string::npos;
       at = page.find("fill=\"#563412\"", at + 1))
    ++u;
  EXPECT_EQ(u, 9u);
  EXPECT_NE(page.find("fill=\"#FFFF00\""), std::string::npos);
  EXPECT_NE(read("applet.html").find("<param name=\"colors\" value=\"563412"), std::string::npos);
}

TEST_F(ExportCommandTest, DashWritesToStandardOutput) {
  const fs::path in = write("in.txt", "R U //x\nF\n");
  EXPECT_EQ(run({in.string(), "-o", "-"}), ExitOk) << err;
  EXPECT_EQ(outText, "R U    //x\r\nF  \r\n");
  EXPECT_NE(err.find("2 cubes written to standard output"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists("-"));
  EXPECT_FALSE(fs::exists(dir / "-"));
}

TEST_F(ExportCommandTest, SavingThroughALinkKeepsTheLinkAndThePermissions) {
  const fs::path in = write("in.txt", "R\n");
  const fs::path target = write("target.txt", "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("target.txt", dir / "link.txt");
  EXPECT_EQ(run({in.string(), "-o", (dir / "link.txt").string()}), ExitOk) << err;
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(read("target.txt"), "R  \r\n");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // A folder named as the output is refused and stays.
  fs::create_directories(dir / "folder.txt");
  EXPECT_EQ(run({in.string(), "-o", (dir / "folder.txt").string()}), ExitFailure);
  EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_directory(dir / "folder.txt"));
}

TEST_F(ExportCommandTest, Errors) {
  const fs::path missing = dir / "missing.txt";
  EXPECT_EQ(run({missing.string(), "-o", (dir / "out.txt").string()}), ExitFailure);
  EXPECT_NE(err.find(missing.string()), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "out.txt"));

  const fs::path in = write("in.txt", "R\n");
  EXPECT_EQ(run({in.string(), "-o", (dir / "no folder" / "out.txt").string()}), ExitFailure);
  EXPECT_NE(err.find("out.txt"), std::string::npos) << err;

  EXPECT_EQ(run({in.string()}), ExitUsage);  // no -o
  EXPECT_EQ(run({}), ExitUsage);
}

// A file that cannot be read to its end is not written again: with -o naming the input, the
// cubes after the bad line would be lost. The message is the command line's, not the window's.
TEST_F(ExportCommandTest, AFileReadOnlyInPartIsNotWritten) {
  const std::string contents = "R\nU\n" + std::string(kMaxManeuverLineLength + 1, 'R') + "\nF\n";
  const fs::path in = write("in.txt", contents);
  for (const fs::path& out : {in, dir / "out.txt"}) {
    SCOPED_TRACE(out);
    EXPECT_EQ(run({in.string(), "-o", out.string()}), ExitFailure);
    EXPECT_EQ(read("in.txt"), contents);
    EXPECT_FALSE(fs::exists(dir / "out.txt"));
    EXPECT_EQ(err, "quadrelle export: " + in.string() +
                       ": Line 3 is longer than 65536 characters. Nothing was written.\n");
  }
}

TEST_F(ExportCommandTest, LinesWithoutACubeAreReportedOnStderr) {
  const fs::path in = write("in.txt", "R\nhello world\n\n(R U\nU\n");
  EXPECT_EQ(run({in.string(), "-o", (dir / "out.txt").string()}), ExitOk) << err;
  // Each is kept as it reads: the solved cube, with the text of an unclosed comment.
  const std::string solved = faceletLine(ListEntry().facelets);
  EXPECT_EQ(read("out.txt"), "R  \r\n" + solved + "\r\n" + solved + "\r\n (R U \r\nU  \r\n");
  EXPECT_NE(err.find("quadrelle export: " + in.string() +
                     ": 2 lines held no cube and were read as the solved cube: lines 2, 4\n"),
            std::string::npos)
      << err;
}

}  // namespace
}  // namespace qd::cli
