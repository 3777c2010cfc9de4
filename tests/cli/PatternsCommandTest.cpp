// `quadrelle patterns` end to end: what it prints, what it saves, generators, bad patterns and
// Ctrl-C.
#include "cli/PatternsCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/BuiltinCommands.h"
#include "cli/Cli.h"
#include "cube/CubeCheck.h"
#include "list/CubeList.h"
#include "list/ManeuverFiles.h"
#include "patterns/PatternCheck.h"
#include "patterns/PatternText.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"
#include "search/SolutionCheck.h"
#include "support/CubeSetup.h"
#include "support/TableSetup.h"
#include "support/TestDir.h"

namespace qd::cli {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kFew = {"111111111", "121212121", "112112112"};

class PatternsCommandTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::ensureCubeTables();
    test::ensureStandardTables();
  }
  void SetUp() override {
    dir = test::freshTestDir("quadrelle-patterns");
    registry.add(patternsCommand());
  }
  void TearDown() override { fs::remove_all(dir); }

  int run(std::vector<std::string> args) {
    std::ostringstream outStream, errStream;
    args.insert(args.begin(), "patterns");
    const int code = runCli(args, registry, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    return code;
  }
  // Maneuver-file text read back as the program reads it.
  std::vector<ListEntry> read(const std::string& text) {
    const fs::path file = dir / "read.txt";
    std::ofstream(file, std::ios::binary) << text;
    return load(file);
  }
  std::vector<ListEntry> load(const fs::path& file) {
    HeadlessMainLoop loop;
    ScriptedUi ui;
    CubeList list(ui, loop);
    list.isomorphismCheck = false;
    loadManeuverFile(list, file);
    std::vector<ListEntry> cubes;
    for (int i = 0; i < list.count(); ++i) cubes.push_back(list.entry(i));
    return cubes;
  }
  // Legal, showing the patterns, no two isomorphic.
  void expectPatternCubes(std::vector<ListEntry> cubes, const std::vector<std::string>& texts) {
    const PatternSet set = patternSetFromTexts(texts, false);
    for (size_t i = 0; i < cubes.size(); ++i) {
      EXPECT_EQ(cubeFault(cubes[i]), std::nullopt) << i;
      EXPECT_TRUE(test::cubeShows(cubes[i].facelets, set)) << i;
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(cubes[i].IsIsomorphic(cubes[j], false, false)) << i << " " << j;
    }
  }

  fs::path dir;
  CommandRegistry registry;
  std::string out, err;
};

TEST_F(PatternsCommandTest, PrintsEveryCubeFoundAsAManeuverFileLine) {
  std::vector<std::string> args = kFew;
  ASSERT_EQ(run(args), ExitOk) << err;
  const std::vector<ListEntry> cubes = read(out);
  ASSERT_GT(cubes.size(), 1u);
  EXPECT_NE(err.find(std::to_string(cubes.size()) + " cubes found"), std::string::npos) << err;
  expectPatternCubes(cubes, kFew);

  // The same cubes go to a file with -o, stdout then stays empty.
  args.insert(args.end(), {"-o", (dir / "found.txt").string()});
  ASSERT_EQ(run(args), ExitOk) << err;
  EXPECT_EQ(out, "");
  const std::vector<ListEntry> saved = load(dir / "found.txt");
  ASSERT_EQ(saved.size(), cubes.size());
  for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(saved[i].facelets, cubes[i].facelets);
}

TEST_F(PatternsCommandTest, FacesAfterTheColonLimitWhereAPatternMayAppear) {
  // The checkerboard only on U and D: no cube with a checkerboard elsewhere.
  ASSERT_EQ(run({"111111111", "121212121:UD"}), ExitOk) << err;
  const std::vector<ListEntry> cubes = read(out);
  ASSERT_GT(cubes.size(), 1u);
  expectPatternCubes(cubes, {"111111111", "121212121:UD"});
  ASSERT_EQ(run({"111111111:URFDL", "121212121:UD"}), ExitOk) << err;
  EXPECT_EQ(out, "") << "no pattern is allowed on B";
  EXPECT_NE(err.find("0 cubes found"), std::string::npos) << err;
}

TEST_F(PatternsCommandTest, FindGeneratorsWritesAGeneratingManeuverForEveryCube) {
  const fs::path file = dir / "gen.txt";
  std::vector<std::string> args = kFew;
  args.insert(args.end(), {"--find-generators", "-o", file.string()});
  ASSERT_EQ(run(args), ExitOk) << err;
  const std::vector<ListEntry> cubes = load(file);
  ASSERT_GT(cubes.size(), 1u);
  expectPatternCubes(cubes, kFew);
  for (const ListEntry& c : cubes) {
    // The file's line is the generator: the cube was read by applying it to the solved cube.
    EXPECT_FALSE(c.solverManeuver.empty());
    EXPECT_NO_THROW(checkSolution(c.facelets, c.solverManeuver));
  }
}

TEST_F(PatternsCommandTest, AMalformedPatternIsRefusedByName) {
  for (const char* bad : {"11111111", "1111111117", "111111111:UQ", "666666666"}) {
    EXPECT_EQ(run({"111111111", bad}), ExitUsage) << bad;
    EXPECT_NE(err.find("'" + std::string(bad) + "'"), std::string::npos) << err;
    EXPECT_EQ(out, "");
  }
  EXPECT_EQ(run({"1", "2", "3", "4", "5", "6"}), ExitUsage);
}

TEST_F(PatternsCommandTest, CtrlCStopsTheSearchAndKeepsWhatWasFound) {
  const ParsedArgs args = parseArgs(patternsCommand().options, {"123456123", "123456321"});
  std::ostringstream outText, errText;
  CommandContext ctx{args, outText, errText};
  // Ctrl-C comes once the first cubes are out.
  EXPECT_EQ(runPatterns(ctx, [&] { return !outText.str().empty(); }), ExitFailure);
  EXPECT_NE(errText.str().find("interrupted; the cubes found so far are kept"), std::string::npos)
      << errText.str();
  const std::vector<ListEntry> cubes = read(outText.str());
  ASSERT_GE(cubes.size(), 1u);
  EXPECT_NE(errText.str().find(" " + std::to_string(cubes.size()) + " cube"), std::string::npos)
      << errText.str();
}

}  // namespace
}  // namespace qd::cli
