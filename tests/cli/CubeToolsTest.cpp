// `quadrelle scramble`, `invert` and `facelets`, and `--notation wca`, through the program's
// front end.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/BuiltinCommands.h"
#include "cli/Cli.h"
#include "cube/FaceCube.h"
#include "cube/Notation.h"
#include "cube/RandomCube.h"
#include "cube/RandomSource.h"
#include "search/SearchSetup.h"
#include "support/TableSetup.h"

namespace qd::cli {
namespace {

class CubeToolsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureSearchTables(); }

  int run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return runCli(args, builtinCommands(), out_, err_);
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream in(out_.str());
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }

  std::ostringstream out_, err_;
};

TEST_F(CubeToolsTest, ScramblesMakeTheRandomCubesInAtMostTwentyWcaMoves) {
  ASSERT_EQ(run({"scramble", "-n", "4", "--seed", "11"}), ExitOk) << err_.str();
  const std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 4u);
  RandomSource random(11);
  const std::regex wca(R"re([URFDLB][2']?( [URFDLB][2']?)*)re");
  for (const std::string& scramble : got) {
    SCOPED_TRACE(scramble);
    EXPECT_TRUE(std::regex_match(scramble, wca));
    const CubeInput made = readCubeInput(scramble);
    ASSERT_TRUE(made.cube) << made.fault;
    FaceletCube want;
    makeRandomCube(want, random);
    EXPECT_EQ(made.cube->facelets, want.facelets);
    EXPECT_LE(std::count(scramble.begin(), scramble.end(), ' ') + 1, 20);
  }
  // The same seed, the same scrambles; another seed, others.
  const std::string first = out_.str();
  ASSERT_EQ(run({"scramble", "--count=4", "--seed=11"}), ExitOk);
  EXPECT_EQ(out_.str(), first);
  ASSERT_EQ(run({"scramble", "-n", "4", "--seed", "12"}), ExitOk);
  EXPECT_NE(out_.str(), first);
  EXPECT_EQ(run({"scramble", "-n", "0"}), ExitUsage);
}

TEST_F(CubeToolsTest, InvertAndFacelets) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"invert", "R U R' U'"}, "U R U' R'"},
      {{"invert", "R", "U", "R'", "U'"}, "U R U' R'"},  // unquoted words
      {{"invert", "[R U R': D]"}, "R U R' D' R U' R'"},
      {{"invert", "(R U)2 x"}, "U' R' U' R'"},  // x x' cancels
      {{"invert", "R2 F' (5f*) // name"}, "F R2"},
      {{"facelets", "R"}, "UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB"},
      {{"facelets", "Rw", "L'"}, "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"},
      {{"facelets", "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR"},
       "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    ASSERT_EQ(run(c.args), ExitOk) << err_.str();
    EXPECT_EQ(out_.str(), c.out + "\n");
  }
  for (const auto& bad :
       {std::vector<std::string>{"invert", "R4"}, {"facelets", "R Q"}, {"invert", "(R U"}}) {
    EXPECT_EQ(run(bad), ExitUsage) << bad[1];
    EXPECT_EQ(out_.str(), "");
  }
}

TEST_F(CubeToolsTest, WcaNotationPutsTheCommentInItsOwnField) {
  ASSERT_EQ(run({"solve", "--notation", "wca", "R U F", "U U'"}), ExitOk) << err_.str();
  EXPECT_EQ(lines(), (std::vector<std::string>{"F' U' R'\t(3f)", "\t(0f)"}));
  ASSERT_EQ(run({"solve", "--notation", "wca", "--json", "R2 F"}), ExitOk);
  EXPECT_NE(
      out_.str().find(R"re("maneuver":"F' R2","length":2,"optimal":false,"comment":"(2f)")re"),
      std::string::npos)
      << out_.str();
  ASSERT_EQ(run({"optimal", "--notation", "wca", "R2 F"}), ExitOk);
  EXPECT_EQ(out_.str(), "F' R2\t(2f*)\n");
  // The program's own form stays the default, byte for byte.
  ASSERT_EQ(run({"solve", "R2 F"}), ExitOk);
  EXPECT_EQ(out_.str(), "F' R2  (2f)\n");
  EXPECT_EQ(run({"solve", "--notation", "singmaster", "R"}), ExitUsage);
}

}  // namespace
}  // namespace qd::cli
