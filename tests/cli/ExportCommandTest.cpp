// `quadrelle export`, run through the command-line front end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/BuiltinCommands.h"
#include "cli/Cli.h"
#include "control/MainControl.h"
#include "list/HtmlExport.h"
#include "list/ManeuverFiles.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ProgressSink.h"
#include "platform/ScriptedUi.h"
#include "platform/SvgCanvas.h"
#include "settings/CubeIni.h"
#include "settings/IniFile.h"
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

  // The colours the applet page of OUT is given.
  std::string appletColors(const std::string& name) {
    const std::string page = read(name);
    const std::string param = "<param name=\"colors\" value=\"";
    const size_t at = page.find(param);
    if (at == std::string::npos) return "(no colours on the page)";
    return page.substr(at + param.size(), 36);
  }
  // Every file and folder under `folder`, with the size of each file.
  static std::vector<std::string> contents(const fs::path& folder) {
    std::vector<std::string> seen;
    if (!fs::exists(folder)) return seen;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      seen.push_back(e.path().string() +
                     (e.is_regular_file() ? " " + std::to_string(e.file_size()) : "/"));
    std::sort(seen.begin(), seen.end());
    return seen;
  }

  fs::path dir;
  CommandRegistry registry;
  std::string err;
  std::string outText;
};

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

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

// --data-dir names the folder whose cube.ini the pages take their colours from, as the window
// would; the file is read and left as it was.
TEST_F(ExportCommandTest, DataDirNamesTheCubeIniWhoseColoursThePagesShow) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const ColorScheme scheme = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112, 0x131415};
  std::string ini = "[Color Scheme]\n";
  for (int i = 0; i <= kFreeColorIndex; ++i)
    ini += std::string(cubeIniEntry(colorKey(i)).name) + "=" + std::to_string(scheme[i]) + "\n";
  std::ofstream(data / "cube.ini", std::ios::binary) << ini;
  const std::vector<std::string> before = contents(data);

  const fs::path in = write("in.txt", "R U\n");
  ASSERT_EQ(run({in.string(), "-o", (dir / "applet.html").string(), "--data-dir", data.string()}),
            ExitOk)
      << err;
  EXPECT_EQ(appletColors("applet.html"), htmlColors(scheme));
  ASSERT_EQ(run({in.string(), "-o", (dir / "p.html").string(), "--pictures", "--data-dir",
                 data.string()}),
            ExitOk)
      << err;
  const std::string page = read("p.html");
  for (int face = 0; face < 6; ++face)
    EXPECT_EQ(occurrences(page, "fill=\"" + svgColor(scheme[face]) + "\""), 9u) << face;
  EXPECT_EQ(contents(data), before);
}

// Without a cube.ini to read the pages take the defaults, and the command makes no file and no
// folder for one.
TEST_F(ExportCommandTest, AMissingOrUnreadableCubeIniGivesTheDefaultsAndWritesNothing) {
  const fs::path in = write("in.txt", "R U\n");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    bool noted;  // stderr says why the file was not read
  };
  const std::vector<Case> cases = {
      {"no folder", [](const fs::path&) {}, false},
      {"no file", [](const fs::path& d) { fs::create_directories(d); }, false},
      {"a folder named cube.ini", [](const fs::path& d) { fs::create_directories(d / "cube.ini"); },
       true},
      {"a file that cannot be read",
       [](const fs::path& d) {
         fs::create_directories(d);
         std::ofstream(d / "cube.ini") << "[Color Scheme]\nUColor=255\n";
         fs::permissions(d / "cube.ini", fs::perms::none);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir / c.name;
    c.prepare(data);
    if (std::string(c.name) == "a file that cannot be read" && ::geteuid() == 0) continue;
    const std::vector<std::string> before = contents(data);
    ASSERT_EQ(run({in.string(), "-o", (dir / "out.html").string(), "--data-dir", data.string()}),
              ExitOk)
        << err;
    EXPECT_EQ(appletColors("out.html"), htmlColors(kDefaultColorScheme));
    EXPECT_EQ(fs::exists(data), c.name != std::string("no folder"));
    EXPECT_EQ(contents(data), before);
    EXPECT_EQ(err.find("the default options are used") != std::string::npos, c.noted) << err;
  }
}

// The window, the commands and cube.ini start from one and the same colour scheme.
TEST_F(ExportCommandTest, TheWindowTheCommandsAndCubeIniShareOneDefaultScheme) {
  const fs::path empty = dir / "empty";
  fs::create_directories(empty);

  HeadlessMainLoop loop;
  ScriptedUi ui;
  NullProgress progress;
  const MainControl window(ui, loop, progress, {empty, empty, {}});
  const ColorScheme fromIni = readOptions(IniFile(empty / "cube.ini")).colorScheme;

  const fs::path in = write("in.txt", "R U\n");
  ASSERT_EQ(run({in.string(), "-o", (dir / "out.html").string(), "--data-dir", empty.string()}),
            ExitOk)
      << err;

  EXPECT_EQ(window.options.colorScheme, fromIni);
  EXPECT_EQ(Options{}.colorScheme, fromIni);
  EXPECT_EQ(appletColors("out.html"), htmlColors(fromIni));
  for (int i = 0; i <= kFreeColorIndex; ++i)
    EXPECT_EQ(static_cast<uint32_t>(cubeIniEntry(colorKey(i)).defaultValue), fromIni[i]) << i;
}

TEST_F(ExportCommandTest, DashWritesToStandardOutput) {
  // The tests share their working folder: a "-" left there by an earlier faulty run would
  // fail every later run.
  fs::remove("-");
  const fs::path in = write("in.txt", "R U //x\nF\n");
  EXPECT_EQ(run({in.string(), "-o", "-"}), ExitOk) << err;
  EXPECT_EQ(outText, "R U    //x\r\nF  \r\n");
  EXPECT_NE(err.find("2 cubes written to standard output"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists("-"));
  EXPECT_FALSE(fs::exists(dir / "-"));

  // The web page with pictures too, titled after the file read.
  outText.clear();
  err.clear();
  EXPECT_EQ(run({in.string(), "-o", "-", "--pictures"}), ExitOk) << err;
  EXPECT_EQ(outText.rfind("<!DOCTYPE html>", 0), 0u) << outText.substr(0, 40);
  EXPECT_NE(outText.find("<title>in</title>"), std::string::npos);
  EXPECT_NE(outText.find("<div class=\"name\">x</div>"), std::string::npos);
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

TEST_F(ExportCommandTest, LinesThatTypedTextReadsAsOtherCubesAreReportedOnStderr) {
  const fs::path in = write("in.txt", "r U R' U'\nR U\n[R, U]\n");
  EXPECT_EQ(run({in.string(), "-o", (dir / "out.txt").string()}), ExitOk) << err;
  EXPECT_EQ(read("out.txt"), "U R' U'  \r\nR U  \r\nR U  \r\n") << "read as files always are";
  EXPECT_NE(err.find("quadrelle export: " + in.string() +
                     ": 2 lines were read as maneuver files are, which skip wide turns, slices, "
                     "rotations, brackets and the counts of groups; typed, they say another "
                     "cube: lines 1, 3\n"),
            std::string::npos)
      << err;
}

}  // namespace
}  // namespace qd::cli
