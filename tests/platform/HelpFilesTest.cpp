#include "platform/HelpFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TestDir.h"

namespace fs = std::filesystem;

namespace qd {
namespace {

// Each layout puts index.html in one place and runs the program from another.
TEST(HelpFilesTest, TheHelpIsFoundInEveryLayoutTheProgramRunsFrom) {
  struct Case {
    const char* layout;
    const char* program;  // the program's folder, under the scratch folder
    const char* help;     // the folder holding index.html
    bool sourceDoc;       // the help folder is the source tree's doc, told by the build
  };
  const Case cases[] = {
      {"beside the program", "app", "app/doc", false},
      {"build folder inside the source tree", "src/build", "src/doc", false},
      {"build folder anywhere, source tree known", "elsewhere/b", "tree/doc", true},
      {"installed: share/quadrelle/doc", "usr/bin", "usr/share/quadrelle/doc", false},
      {"installed: share/doc/quadrelle", "usr/local/bin", "usr/local/share/doc/quadrelle", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const fs::path root = test::freshTestDir("qd-help");
    fs::create_directories(root / c.program);
    fs::create_directories(root / c.help);
    std::ofstream(root / c.help / "index.html") << "<html></html>";
    const fs::path sourceDoc = c.sourceDoc ? root / c.help : fs::path();
    const std::optional<fs::path> found = findHelpIndex(root / c.program, sourceDoc);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, root / c.help / "index.html");
    fs::remove_all(root);
  }
}

// The installed program opens the installed help, not that of the tree it was built from.
TEST(HelpFilesTest, AnInstalledProgramPrefersItsInstalledHelpToTheSourceTree) {
  const fs::path root = test::freshTestDir("qd-help");
  for (const char* dir : {"usr/bin", "usr/share/doc/quadrelle", "src/doc"}) {
    fs::create_directories(root / dir);
  }
  std::ofstream(root / "usr/share/doc/quadrelle/index.html") << "<html></html>";
  std::ofstream(root / "src/doc/index.html") << "<html></html>";
  EXPECT_EQ(findHelpIndex(root / "usr/bin", root / "src/doc"),
            root / "usr/share/doc/quadrelle/index.html");
  fs::remove_all(root);
}

TEST(HelpFilesTest, NoHelpAnywhereIsNone) {
  const fs::path root = test::freshTestDir("qd-help");
  fs::create_directories(root / "usr/bin");
  // A folder of the right name without the start page does not count.
  fs::create_directories(root / "usr/share/doc/quadrelle");
  EXPECT_FALSE(findHelpIndex(root / "usr/bin", root / "missing").has_value());
  fs::remove_all(root);
}

}  // namespace
}  // namespace qd
