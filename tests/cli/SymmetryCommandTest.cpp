// `quadrelle symmetry` end to end: the list of types, what it prints and saves, the options
// that shape the search, bad names and Ctrl-C.
#include "cli/SymmetryCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/Cli.h"
#include "cube/CubeCheck.h"
#include "list/CubeList.h"
#include "list/ManeuverFiles.h"
#include "patterns/SymmetryCheck.h"
#include "patterns/SymmetryTypes.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"
#include "support/CubeSetup.h"
#include "support/TestDir.h"

namespace qd::cli {
namespace {

namespace fs = std::filesystem;

// Each test starts with a fresh directory and a registry that holds only the symmetry command.
// Tests mostly go through run(), then turn the printed or saved text back into cubes with read()
// or load(), so they judge the cubes themselves and not the wording of the maneuvers.
class SymmetryCommandTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureCubeTables(); }
  void SetUp() override {
    dir = test::freshTestDir("quadrelle-symmetry");
    registry.add(symmetryCommand());
  }
  void TearDown() override { fs::remove_all(dir); }

  int run(std::vector<std::string> args) {
    std::ostringstream outStream, errStream;
    args.insert(args.begin(), "symmetry");
    const int code = runCli(args, registry, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    return code;
  }
  std::vector<ListEntry> load(const fs::path& file) {
    HeadlessMainLoop loop;
    ScriptedUi ui;
    CubeList list(ui, loop);
    // Must be off before loading: a list that filters isomorphic cubes could drop some that
    // --allow-isomorphic printed, and the counts compared below would no longer match.
    list.isomorphismCheck = false;
    loadManeuverFile(list, file);
    std::vector<ListEntry> cubes;
    for (int i = 0; i < list.count(); ++i) cubes.push_back(list.entry(i));
    return cubes;
  }
  std::vector<ListEntry> read(const std::string& text) {
    const fs::path file = dir / "read.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before load() opens it.
    std::ofstream(file, std::ios::binary) << text;
    return load(file);
  }

  fs::path dir;
  CommandRegistry registry;
  std::string out, err;
};

TEST_F(SymmetryCommandTest, ListPrintsTheTypesWithOrderAndSize) {
  ASSERT_EQ(run({"--list"}), ExitOk) << err;
  std::istringstream lines(out);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) ++n;
  EXPECT_EQ(n, 33);
  EXPECT_NE(out.find("D4h\torder 16\tsize 128\n"), std::string::npos) << out;
  EXPECT_NE(out.find("C1 (Identitiy)\torder 1\tsize 4.3252*10^19\n"), std::string::npos);
}

TEST_F(SymmetryCommandTest, PrintsCubesWithTheAskedSymmetryAndAntiSymmetry) {
  struct Case {
    std::vector<std::string> args;
    // Bit masks of symmetry elements: a cube must have all of h as symmetries and all of a as
    // antisymmetries. With a = 0 the antisymmetry check holds for any cube.
    uint64_t h, a;
    bool exact;
    size_t count;  // 0: not checked
  };
  const uint64_t d4h = typeElements(7);
  const Case cases[] = {
      {{"D4h"}, d4h, 0, false, 16},
      {{"D4h", "--exact"}, d4h, 0, true, 14},
      {{"D4h", "--exact", "--allow-isomorphic", "--colors", "1,2,3,4,5,6"}, d4h, 0, true, 124},
      {{"C2h (b)", "--anti", "Cs (b)", "--exact"},
       symGroupSet[34],
       symBit(10) | symBit(13),
       true,
       0},
      {{"Th", "--anti", "T", "--colors", "1,2,3"},
       typeElements(6),
       typeElements(4) & ~typeElements(6),
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + std::to_string(c.args.size()));
    ASSERT_EQ(run(c.args), ExitOk) << err;
    const std::vector<ListEntry> cubes = read(out);
    ASSERT_FALSE(cubes.empty());
    if (c.count) {
      EXPECT_EQ(cubes.size(), c.count);
    }
    EXPECT_NE(err.find(std::to_string(cubes.size()) + " cube"), std::string::npos) << err;
    for (const ListEntry& e : cubes) {
      EXPECT_EQ(cubeFault(e), std::nullopt);
      const CubiCube cube(e);
      const uint64_t sym = test::symmetriesOf(cube);
      // Extra symmetries pass here: with h = 0110 and a cube's 1110 the masked value is 0110
      // again. Only the exact cases demand equality, which is why D4h gives 14 cubes with --exact
      // and 16 without.
      EXPECT_EQ(sym & c.h, c.h);
      EXPECT_EQ(test::antiSymmetriesOf(cube) & c.a, c.a);
      if (c.exact) {
        EXPECT_EQ(sym, c.h);
      }
    }
  }
}

TEST_F(SymmetryCommandTest, ModesLimitAndOutputFile) {
  ASSERT_EQ(run({"C4", "--mode", "edges-even", "--colors", "1,2,3,4,5,6", "--limit", "7", "-o",
                 (dir / "out.txt").string()}),
            ExitOk)
      << err;
  EXPECT_EQ(out, "");
  const std::vector<ListEntry> cubes = load(dir / "out.txt");
  EXPECT_EQ(cubes.size(), 7u);
  for (const ListEntry& e : cubes) EXPECT_TRUE(isCornersSolved(CubiCube(e)));
  EXPECT_NE(err.find("saved to"), std::string::npos);

  // Odd cubes are legal to show: two corners swapped outside the pattern.
  ASSERT_EQ(run({"C4", "--mode", "edges-odd", "--colors", "1,2,3,4,5,6", "--limit", "3"}), ExitOk);
  // Corner and edge permutations of a legal cube have the same parity, so odd edges with solved
  // corners would be reported here.
  for (const ListEntry& e : read(out)) EXPECT_EQ(cubeFault(e), std::nullopt);
}

TEST_F(SymmetryCommandTest, UnknownNamesAreRefusedWithTheValidOnes) {
  EXPECT_EQ(run({"D5h"}), ExitUsage);
  EXPECT_NE(err.find("unknown symmetry type \"D5h\""), std::string::npos) << err;
  EXPECT_NE(err.find("\"C2v (a1)\""), std::string::npos) << err;
  EXPECT_EQ(out, "");
  // An --anti type must hold half the elements: D4h has order 16, so it needs a type of order 8,
  // which C3 cannot be. T has order 12 and no subgroup of order 6, hence the different message
  // below.
  EXPECT_EQ(run({"D4h", "--anti", "C3"}), ExitUsage);
  EXPECT_NE(err.find("\"D2h (face)\""), std::string::npos) << err;
  EXPECT_EQ(run({"T", "--anti", "C3"}), ExitUsage);
  EXPECT_NE(err.find("no subgroup of index 2"), std::string::npos) << err;
  EXPECT_EQ(run({"D4h", "--colors", "1,7"}), ExitUsage);
  EXPECT_EQ(run({"D4h", "--mode", "sideways"}), ExitUsage);
  EXPECT_EQ(run({}), ExitUsage);
}

TEST_F(SymmetryCommandTest, CtrlCStopsTheSearchAndKeepsWhatWasFound) {
  const ParsedArgs args = parseArgs(symmetryCommand().options, {"C1 (Identitiy)"});
  std::ostringstream outText, errText;
  CommandContext ctx{args, outText, errText};
  // Called directly, not through run(), to pass a stop condition that turns true once the first
  // output is written. C1 covers about 4.3*10^19 cubes, so the search would not end by itself in a
  // test, and stopping earlier would leave nothing to read back.
  EXPECT_EQ(runSymmetry(ctx, [&] { return !outText.str().empty(); }), ExitFailure);
  EXPECT_NE(errText.str().find("interrupted; the cubes found so far are kept"), std::string::npos)
      << errText.str();
  const std::vector<ListEntry> cubes = read(outText.str());
  ASSERT_GE(cubes.size(), 1u);
  // The leading space keeps a count such as 3 from matching the end of 13.
  EXPECT_NE(errText.str().find(" " + std::to_string(cubes.size()) + " cube"), std::string::npos);
}

}  // namespace
}  // namespace qd::cli
