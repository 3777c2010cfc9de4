// --center-twists of solve, optimal and batch, and `tables --center`, as far as they go
// without the 430 MB table: the input form, the help, and the clear error when the table is
// missing. (The solves themselves: tests/search/CenterSearchTest.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/BuiltinCommands.h"
#include "cli/Cli.h"
#include "cli/CommandRegistry.h"
#include "support/TableSetup.h"
#include "support/TestDir.h"
#include "tables/CenterTables.h"

namespace qd::cli {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code;
  std::string out, err;
};

// The text with every run of blanks and line ends as one blank, as a wrapped help reads.
std::string oneLine(const std::string& text) {
  std::string s;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank || (!s.empty() && s.back() != ' ')) s += blank ? ' ' : c;
  }
  return s;
}

Outcome run(const std::vector<std::string>& args) {
  CommandRegistry registry;
  registry.add(solveCommand());
  registry.add(optimalCommand());
  registry.add(batchCommand());
  registry.add(tablesCommand());
  std::ostringstream out, err;
  const int code = runCli(args, registry, out, err);
  return {code, out.str(), err.str()};
}

TEST(CenterTwistsCommand, WithoutTheTableEachCommandSaysHowToMakeIt) {
  if (fs::exists(test::testDataDir() / kPhase1CntPFFile))
    GTEST_SKIP() << "the data folder has the table";
  const fs::path dir = test::freshTestDir("qd-center-cli");
  std::ofstream(dir / "in.txt") << "R U\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"solve", "--center-twists", "R U | U1 R1 F0 D0 L0 B0"},
        std::vector<std::string>{"optimal", "--center-twists", "R U"},
        std::vector<std::string>{"batch", "--center-twists", (dir / "in.txt").string(), "-o",
                                 (dir / "out.txt").string()}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, ExitFailure) << args[0] << ": " << r.err;
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_NE(r.err.find("`quadrelle tables --center`"), std::string::npos) << args[0] << r.err;
    EXPECT_NE(r.err.find("phase1CntPF.prun"), std::string::npos) << args[0] << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "out.txt"));
  // The same cubes without the flag are solved as ever.
  const Outcome plain = run({"solve", "R U"});
  EXPECT_EQ(plain.code, ExitOk) << plain.err;
  EXPECT_EQ(plain.out, "U' R'  (2f)\n");
  fs::remove_all(dir);
}

// A damaged table is set aside and refused like a missing one, with the file named: the
// search commands never build it, so they do not say they do.
TEST(CenterTwistsCommand, ADamagedTableIsSetAsideAndRefusedWithTheCommandThatMakesIt) {
  test::ensureStandardTables();  // from the test data; only the centre table is in `dir`
  const fs::path dir = test::freshTestDir("qd-center-damaged");
  std::ofstream(dir / kPhase1CntPFFile) << "not a table";
  const Outcome r =
      run({"solve", "--center-twists", "--data-dir", dir.string(), "R U | U1 R1 F0 D0 L0 B0"});
  EXPECT_EQ(r.code, ExitFailure) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("has 11 bytes instead of 450906912"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("`quadrelle tables --center`"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("built again"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / kPhase1CntPFFile));
  EXPECT_TRUE(fs::exists(dir / (std::string(kPhase1CntPFFile) + ".damaged")));
  fs::remove_all(dir);
}

TEST(CenterTwistsCommand, ABadTwistIsBadInputNamedBeforeAnyTable) {
  for (const char* command : {"solve", "optimal"}) {
    const Outcome r = run({command, "--center-twists", "R | U0 R0 F0 D0 L0 B0"});
    EXPECT_EQ(r.code, ExitUsage) << command << ": " << r.err;
    EXPECT_NE(r.err.find("do not fit the corners"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("tables --center"), std::string::npos) << r.err;
  }
}

TEST(CenterTwistsCommand, TheHelpDescribesTheFormAndTheTable) {
  for (const char* command : {"solve", "optimal", "batch"}) {
    const Outcome r = run({command, "--help"});
    EXPECT_EQ(r.code, ExitOk);
    const std::string help = oneLine(r.out + r.err);
    EXPECT_NE(help.find("--center-twists"), std::string::npos) << command;
    EXPECT_NE(help.find("quadrelle tables --center"), std::string::npos) << command << help;
  }
  const Outcome tables = run({"tables", "--help"});
  EXPECT_NE((tables.out + tables.err).find("--center"), std::string::npos);
  EXPECT_NE(oneLine(tables.out + tables.err).find("phase1CntPF.prun"), std::string::npos);
}

}  // namespace
}  // namespace qd::cli
