// `quadrelle export`, run through the command-line front end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/BuiltinCommands.h"
#include "cli/Cli.h"
#include "support/TestDir.h"

namespace qd::cli {
namespace {

namespace fs = std::filesystem;

// Runs the command inside the test process through runCli, with a registry to which only the
// export command is added. Each test gets its own fresh folder, which is removed afterwards.
class ExportCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshTestDir("quadrelle-export");
    registry.add(exportCommand());
  }
  void TearDown() override { fs::remove_all(dir); }

  // The stream is a temporary that closes at the end of its statement, so the bytes are on file
  // before the command reads them. Binary mode keeps the line ends as given.
  fs::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }
  // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
  // proves that the file exists.
  std::string read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Puts the command name in front, so tests pass only the arguments after it. Both captured
  // outputs are replaced on every call; a check on err must come before the next run.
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
  // The line ends change from LF to CR LF, and the spacing before the length and the comment is
  // normalised.
  EXPECT_EQ(read("out.txt"), "R U R' U'  (4f)   //Sexy\r\nR2 F'  (2f*) \r\nL  \r\n");
  EXPECT_NE(err.find("3 cubes"), std::string::npos) << err;
}

TEST_F(ExportCommandTest, IsomorphismOptions) {
  // R and L are symmetric forms of one cube.
  const fs::path in = write("in.txt", "R\nL\nU F\n");
  EXPECT_EQ(run({in.string(), "-o", (dir / "all.txt").string()}), ExitOk);
  EXPECT_EQ(read("all.txt"), "R  \r\nL  \r\nU F  \r\n");
  // Of two symmetric forms the earlier one stays: R is written, L is dropped, and U F is a
  // different cube.
  EXPECT_EQ(run({in.string(), "-o", (dir / "skip.txt").string(), "--skip-isomorphic"}), ExitOk);
  EXPECT_EQ(read("skip.txt"), "R  \r\nU F  \r\n");

  // A cube and its inverse, which is no symmetric form of it.
  const fs::path inv = write("inv.txt", "R U2 F' D L B2 U'\nU B2 L' D' F U2 R'\n");
  // Without --iso-inverse an inverse counts as a different cube, so both lines remain.
  EXPECT_EQ(run({inv.string(), "-o", (dir / "a.txt").string(), "--skip-isomorphic"}), ExitOk);
  EXPECT_EQ(read("a.txt"), "R U2 F' D L B2 U'  \r\nU B2 L' D' F U2 R'  \r\n");
  EXPECT_EQ(
      run({inv.string(), "-o", (dir / "b.txt").string(), "--skip-isomorphic", "--iso-inverse"}),
      ExitOk);
  EXPECT_EQ(read("b.txt"), "R U2 F' D L B2 U'  \r\n");
}

TEST_F(ExportCommandTest, HtmlForHtmAndHtmlNames) {
  const fs::path in = write("in.txt", "R U //x\n");
  // The second name shows that the extension is recognised in either case.
  for (const char* name : {"page.html", "Page.HTM"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(run({in.string(), "-o", (dir / name).string()}), ExitOk);
    const std::string page = read(name);
    EXPECT_EQ(page.rfind("<html>\r\n<head><title>", 0), 0u) << page.substr(0, 40);
    // The page holds the inverse of the line read: R U becomes U' R'.
    EXPECT_NE(page.find("<param name=\"move\" value=\"U' R' \">"), std::string::npos);
    EXPECT_NE(page.find("&nbsp;x</td>"), std::string::npos);
  }
}

TEST_F(ExportCommandTest, DashWritesToStandardOutput) {
  const fs::path in = write("in.txt", "R U //x\nF\n");
  EXPECT_EQ(run({in.string(), "-o", "-"}), ExitOk) << err;
  EXPECT_EQ(outText, "R U    //x\r\nF  \r\n");
  // The report goes to the error stream, so standard output carries nothing but the cubes.
  EXPECT_NE(err.find("2 cubes written to standard output"), std::string::npos) << err;
  // The name "-" must not create a file, neither in the working directory nor beside the input.
  EXPECT_FALSE(fs::exists("-"));
  EXPECT_FALSE(fs::exists(dir / "-"));
}

TEST_F(ExportCommandTest, SavingThroughALinkKeepsTheLinkAndThePermissions) {
  const fs::path in = write("in.txt", "R\n");
  const fs::path target = write("target.txt", "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  // The link's target is relative and resolves against the folder of the link, not the working
  // directory.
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
  // An input that cannot be read leaves no output file behind.
  EXPECT_FALSE(fs::exists(dir / "out.txt"));

  // What came before a line that is too long is still written.
  const fs::path longLine = write("long.txt", "R\nU\n" + std::string(400, 'R') + "\nF\n");
  // The run fails and still leaves a file: R and U precede the long third line and are written,
  // while F after it is not.
  EXPECT_EQ(run({longLine.string(), "-o", (dir / "out.txt").string()}), ExitFailure);
  EXPECT_NE(err.find("line 3"), std::string::npos) << err;
  EXPECT_EQ(read("out.txt"), "R  \r\nU  \r\n");

  const fs::path in = write("in.txt", "R\n");
  EXPECT_EQ(run({in.string(), "-o", (dir / "no folder" / "out.txt").string()}), ExitFailure);
  EXPECT_NE(err.find("out.txt"), std::string::npos) << err;

  // A wrong call has its own exit code, distinct from the one for files that cannot be read or
  // written.
  EXPECT_EQ(run({in.string()}), ExitUsage);  // no -o
  EXPECT_EQ(run({}), ExitUsage);
}

}  // namespace
}  // namespace qd::cli
