// `quadrelle solve`: the cube forms it reads, the faults it names, and whole runs.
#include "cli/SolveCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CommandRegistry.h"
#include "search/SearchSetup.h"
#include "support/CubeSetup.h"
#include "support/TableSetup.h"
#include "support/TestDir.h"

namespace qd::cli {
namespace {

using test::applyManeuver;
namespace fs = std::filesystem;

// The 54-letter form U1..U9 R1..R9 F1..F9 D1..D9 L1..L9 B1..B9 of a cube.
std::string letters54(const ListEntry& cube) {
  std::string s;
  for (uint8_t f : cube.facelets) s += "URFDLB"[f];
  return s;
}

std::string solvedLetters() { return letters54(ListEntry()); }

// `s` with the stickers at the given facelet indices set to the given letters.
std::string with(std::string s, std::initializer_list<std::pair<int, char>> changes) {
  for (auto [i, c] : changes) s[i] = c;
  return s;
}

// A maneuver's cube in the 48-letter form of the maneuver files, grouped as they write it.
std::string letters48(std::string_view maneuver) {
  const ListEntry cube(maneuver);
  std::string s;
  for (int n = 0; n < 48; ++n) {
    s += "URFDLB"[cube.facelets[faceletStringOrder[n]]];
    if ((n < 24 && n % 2 == 1) || (n >= 24 && (n - 24) % 3 == 2)) s += ' ';
  }
  return s;
}

TEST(SolveInputTest, ReadsTheThreeFormsAsTheSameCube) {
  const ListEntry expected("R U' F2 D B'");
  for (const std::string& text :
       {std::string("R U' F2 D B'"), std::string("R U3 F2 D B-  (5f) // a name"),
        std::string("RU'F2DB'"), std::string("R U' F\xC2\xB2 D B'"), letters54(expected),
        letters48("R U' F2 D B'"), "  " + letters48("R U' F2 D B'") + "  "}) {
    const CubeInput in = readCubeInput(text);
    ASSERT_TRUE(in.cube) << text << ": " << in.fault;
    EXPECT_EQ(in.cube->facelets, expected.facelets) << text;
  }
  // The 54 letters may also come as six faces of nine.
  std::string grouped;
  for (int f = 0; f < 6; ++f) grouped += letters54(expected).substr(9 * f, 9) + ' ';
  const CubeInput in = readCubeInput(grouped);
  ASSERT_TRUE(in.cube) << in.fault;
  EXPECT_EQ(in.cube->facelets, expected.facelets);
}

// The kind of input is decided once, and the cube is built from that decision: a maneuver that
// happens to hold eight of each face letter is turned, not read as stickers.
TEST(SolveInputTest, AManeuverWithEightOfEachLetterIsAManeuver) {
  std::string halfTurns, quarterTurns;
  for (int n = 0; n < 8; ++n) {
    halfTurns += "R2 L2 U2 D2 F2 B2 ";
    quarterTurns += n % 2 ? "U R' F D L' B " : "B' L D' F' R U ";
  }
  const std::string groupsOfSix = "RLUDFB RLUDFB RLUDFB RLUDFB RLUDFB RLUDFB RLUDFB RLUDFB";
  for (const std::string& text : {halfTurns, quarterTurns, groupsOfSix}) {
    SCOPED_TRACE(text);
    const CubeInput in = readCubeInput(text);
    ASSERT_TRUE(in.cube) << in.fault;
    EXPECT_EQ(CubiCube(*in.cube), applyManeuver(CubiCube(), text));
  }
  // Written as stickers, run together or grouped, the same letters are still stickers.
  const std::string grouped = letters48("D L2 B R' U F2 L");
  std::string runTogether = grouped;
  std::erase(runTogether, ' ');
  for (const std::string& text : {grouped, runTogether}) {
    const CubeInput in = readCubeInput(text);
    ASSERT_TRUE(in.cube) << in.fault;
    // Stickers carry no centre twists: compare the pieces.
    EXPECT_EQ(CubiCube(*in.cube).corners, applyManeuver(CubiCube(), "D L2 B R' U F2 L").corners);
    EXPECT_EQ(CubiCube(*in.cube).edges, applyManeuver(CubiCube(), "D L2 B R' U F2 L").edges);
  }
}

TEST(SolveInputTest, NamesTheFault) {
  const std::string solved = solvedLetters();
  struct Case {
    std::string text;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"", "empty cube"},
      {with(solved, {{0, 'R'}}), "wrong letter counts in a 54-letter facelet string (U: 8, R: 10"},
      {with(letters48(""), {{0, 'B'}}), "wrong letter counts in a 48-letter facelet string"},
      {with(solved, {{4, 'R'}, {13, 'U'}}), "the centre of face U is R"},
      // U and R stickers of the URF corner exchanged: a mirror image of a corner.
      {with(solved, {{8, 'R'}, {9, 'U'}}), "the corner at URF shows R, U, F: no corner has"},
      {with(solved, {{19, 'D'}, {28, 'F'}}), "the edge at UF shows U, D: no edge has"},
      // UBR replaced by a second URF, FR by a second BR; the letter counts still hold.
      {with(solved, {{45, 'R'}, {11, 'F'}, {23, 'B'}}),
       "corner URF occurs more than once and corner UBR is missing"},
      {with(solved, {{8, 'F'}, {9, 'U'}, {20, 'R'}}), "twist error"},
      {with(solved, {{7, 'F'}, {19, 'U'}}), "flip error"},
      {with(solved, {{19, 'R'}, {10, 'F'}}), "parity error"},
      {"R U Q", "unexpected character 'Q' at position 5"},
      {"R2'' U", "unexpected character ''' at position 4"},
      {"R U \xE2\x80\x9C", "unexpected character '\xE2\x80\x9C' at position 5"},
      {"q U", "unexpected character 'q' at position 1"},
      {"R4 U", "\"R4\" at position 1 is no move"},
      {"[R U]", "needs \",\" (a commutator [A, B]) or \":\""},
      {"(R U", "the \"(\" at position 1 is not closed"},
      {"R U (2f", "the comment \"(\" is not closed"},
      {"R U (2f) F", "unexpected text after the comment"},
  };
  for (const Case& c : cases) {
    const CubeInput in = readCubeInput(c.text);
    EXPECT_FALSE(in.cube) << c.text;
    EXPECT_NE(in.fault.find(c.fault), std::string::npos) << c.text << " gave: " << in.fault;
  }
}

class SolveCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureSearchTables(); }

  int run(const std::vector<std::string>& args, const std::string& stdinText = "") {
    out_.str("");
    err_.str("");
    const Command command = solveCommand();
    std::vector<OptionSpec> options = command.options;
    ParsedArgs parsed = parseArgs(options, args);
    CommandContext ctx{parsed, out_, err_};
    std::istringstream in(stdinText);
    return runSolve(ctx, in);
  }
  std::vector<std::string> outLines() const {
    std::vector<std::string> lines;
    std::istringstream s(out_.str());
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
  }

  std::ostringstream out_, err_;
};

const std::regex kManeuverLine(R"(([URFDLB]['2]? )+ \((\d+)f\))");

// Each printed line is a maneuver of at most `limit` moves that solves the cube of `input`.
void expectSolves(const std::string& line, const std::string& input, int limit) {
  std::smatch m;
  ASSERT_TRUE(std::regex_match(line, m, kManeuverLine)) << line;
  EXPECT_LE(std::stoi(m[2]), limit) << line;
  const CubeInput in = readCubeInput(input);
  ASSERT_TRUE(in.cube);
  EXPECT_TRUE(test::solvesPieces(CubiCube(*in.cube), line)) << input << " -> " << line;
}

TEST_F(SolveCommandTest, SolvesEachFormAndReportsBadCubesWithoutStopping) {
  const std::vector<std::string> cubes = {
      "R U' F2 D B' L2 U R'", with(solvedLetters(), {{8, 'F'}, {9, 'U'}, {20, 'R'}}),
      letters54(ListEntry("F R U2 B' L D2 R F'")), letters48("D L2 B R' U F2 L")};
  EXPECT_EQ(run(cubes), ExitUsage);
  const std::vector<std::string> lines = outLines();
  ASSERT_EQ(lines.size(), 3u) << out_.str();
  expectSolves(lines[0], cubes[0], 20);
  expectSolves(lines[1], cubes[2], 20);
  expectSolves(lines[2], cubes[3], 20);
  EXPECT_NE(err_.str().find("cube 2"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("twist error"), std::string::npos) << err_.str();
}

TEST_F(SolveCommandTest, OptionsAndStdin) {
  const std::string input = "R U' F2 D B' L2 U R' F D'\n\nB2 D R' F L U2\n";
  struct Case {
    std::vector<std::string> args;
    int limit;
  };
  const std::vector<Case> cases = {
      {{"-"}, 20}, {{"--stop-at", "24", "-"}, 24}, {{"--triple", "--stop-at", "19", "-"}, 19}};
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.args, input), ExitOk) << err_.str();
    const std::vector<std::string> lines = outLines();
    ASSERT_EQ(lines.size(), 2u) << out_.str();  // the blank line is skipped
    expectSolves(lines[0], "R U' F2 D B' L2 U R' F D'", c.limit);
    expectSolves(lines[1], "B2 D R' F L U2", c.limit);
  }
  // CR alone ends a line as LF and CR LF do: the lines are not run into one cube.
  ASSERT_EQ(run({"-"}, "R U F\rD' L2\rB\r\nU2\n"), ExitOk) << err_.str();
  const std::vector<std::string> lines = outLines();
  ASSERT_EQ(lines.size(), 4u) << out_.str();
  for (size_t i = 0; i < lines.size(); ++i)
    expectSolves(lines[i], std::vector<std::string>{"R U F", "D' L2", "B", "U2"}[i], 20);

  EXPECT_THROW(run({"--stop-at", "0", "R"}), UsageError);
  EXPECT_THROW(run({"R", "-"}), UsageError);
}

// The data folder's cube.ini gives the stop length the window would use; --stop-at beats it.
TEST_F(SolveCommandTest, CubeIniGivesTheStopLengthAndTheCommandLineWins) {
  const fs::path data = test::freshTestDir("quadrelle-solve-ini");
  std::ofstream(data / "cube.ini") << "[Two-Phase-Algorithm]\nstopAt=30\n";
  std::mt19937 rng(3);
  ListEntry cube;
  cube.fromCubieCube(test::randomCube(rng));
  const std::string input = letters54(cube);
  const std::regex length(R"re("length":(\d+),.*"passes":(\d+))re");
  struct Case {
    std::vector<std::string> args;
    bool shortEnough;  // at most 20 moves
  };
  const std::vector<Case> cases = {
      {{"--classic", "--json", "--data-dir", data.string(), input}, false},
      {{"--classic", "--json", "--data-dir", data.string(), "--stop-at", "20", input}, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.args), ExitOk) << err_.str();
    std::smatch m;
    const std::string line = out_.str();
    ASSERT_TRUE(std::regex_search(line, m, length)) << line;
    if (c.shortEnough) {
      EXPECT_LE(std::stoi(m[1]), 20) << line;
    } else {
      // stopAt 30: the first solution is good enough, and for this cube it is a long one.
      EXPECT_EQ(std::stoi(m[2]), 1) << line;
      EXPECT_GT(std::stoi(m[1]), 20) << line;
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
  fs::remove_all(data);
}

// --classic is the search of one orientation with passes, and prints what it always printed.
TEST_F(SolveCommandTest, ClassicPrintsItsRecordedManeuvers) {
  const std::string input =
      "R U' D B U F L B' D' L F2 D R L' B' U' F' R2 F' L F2 B' R2 U2 L\n"
      "D2 L2 D2 B L2 D' F' L' D' L2 U D2 R' D R U' D2 R2 F' R2 U L B' R' B\n"
      "U D R' D B' R' F' B2 D' B' U' F U L2 B U B' L2 B2 R U F' U L2 D\n";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{"--classic", "-"},
       {"R B' U R2 B' D2 B' U' B2 R' B L U R2 U' F2 R2 U2 D L2  (20f)",
        "R' F L' B2 R2 D' B U' R B U B2 R2 D B2 D' F2 L2 B2 U  (20f)",
        "D B U L' D2 R2 B' U2 F U2 R2 L U R2 F2 U2 D F2 D'  (19f)"}},
      {{"--classic", "--stop-at", "21", "-"},
       {"R B' U R2 B' D2 B' U' B2 R' B L U R2 U' F2 R2 U2 D L2  (20f)",
        "R' F L' B2 R2 D' B U' R B U B2 R2 D B2 D' F2 L2 B2 U  (20f)",
        "U R2 U2 D L' D2 F R B R' B' L' D2 F2 B2 D L2 U2 F2 B2 L2  (21f)"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.args, input), ExitOk) << err_.str();
    EXPECT_EQ(outLines(), c.lines);
  }
  EXPECT_THROW(run({"--classic", "--triple", "R"}), UsageError);
}

TEST_F(SolveCommandTest, ASolvedCubeIsLengthZeroWithNoMoves) {
  // Given solved, or made solved by its moves, wide turns and rotations.
  EXPECT_EQ(
      run({"U U'", "x y M2 M2 y' x'", "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"}),
      ExitOk);
  EXPECT_EQ(outLines(), (std::vector<std::string>{" (0f)", " (0f)", " (0f)"}));
}

TEST_F(SolveCommandTest, SeveralThreadsGiveTheSameAnswersInTheSameOrder) {
  std::string input;
  for (const char* cube : {"R U F", "R Q", "U U'", "D2 L' B R2", "[R U R': D]",
                           "M2 U M2 U2 M2 U M2", "(R", "F2 U' L D2 B'", "x y R"})
    input += std::string(cube) + "\n";
  for (const std::vector<std::string>& mode : {std::vector<std::string>{"-"}, {"--json", "-"}}) {
    std::vector<std::string> one = mode;
    std::vector<std::string> three = mode;
    three.insert(three.begin(), {"-t", "3"});
    EXPECT_EQ(run(one, input), ExitUsage);
    const std::string single = out_.str();
    const std::string singleErr = err_.str();
    EXPECT_EQ(run(three, input), ExitUsage);
    // Timings differ from run to run; everything else is the same.
    const std::regex times(R"re("(seconds|milliseconds)":[0-9.e-]+)re");
    EXPECT_EQ(std::regex_replace(out_.str(), times, "t"), std::regex_replace(single, times, "t"));
    EXPECT_EQ(err_.str(), singleErr);
    EXPECT_EQ(std::count(single.begin(), single.end(), '\n'), mode.size() == 2 ? 9 : 7);
  }
  // Operands too.
  EXPECT_EQ(run({"-t", "2", "R", "U", "F"}), ExitOk);
  EXPECT_EQ(outLines(), (std::vector<std::string>{"R'  (1f)", "U'  (1f)", "F'  (1f)"}));
}

TEST_F(SolveCommandTest, JsonLines) {
  EXPECT_EQ(run({"--json", "U R", "U Q", "U U'"}), ExitUsage);
  const std::vector<std::string> lines = outLines();
  ASSERT_EQ(lines.size(), 3u) << out_.str();
  // The fields every solving command writes, in this order, then the command's own.
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex(R"re(\{"input":"U R","maneuver":"R' U'","length":2,"optimal":false,)re"
                           R"re("comment":"\(2f\)","seconds":[0-9.e-]+,"passes":1,)re"
                           R"re("milliseconds":[0-9.e-]+\})re")))
      << lines[0];
  const auto solved = nlohmann::json::parse(lines[2]);
  EXPECT_EQ(solved["maneuver"], "");
  EXPECT_EQ(solved["length"], 0);
  EXPECT_EQ(solved["comment"], "(0f)");
  EXPECT_EQ(solved["optimal"], false);
  EXPECT_EQ(lines[1],
            R"re({"input":"U Q","error":"unexpected character 'Q' at position 3 of the maneuver )re"
            R"re((moves are U R F D L B, Rw or r, M E S and x y z, each optionally followed by )re"
            R"re(2, ' or 2'; groups (...)3, [A, B] and [A: B])"})re");
}

// A stop length that the cube cannot meet ends with the best solution, and the command says so
// (before, the classic and triple searches held back every solution and never ended).
TEST_F(SolveCommandTest, AStopLengthThatCannotBeMetIsSaidBesideTheSolution) {
  for (const char* mode : {"--classic", "--triple"}) {
    ASSERT_EQ(run({mode, "--stop-at", "2", "--json", "R U F D L B"}), ExitOk) << err_.str();
    const std::vector<std::string> lines = outLines();
    ASSERT_EQ(lines.size(), 1u) << out_.str();
    EXPECT_NE(lines[0].find(R"x("maneuver":"B' L' D' F' U' R'","length":6,)x"), std::string::npos)
        << lines[0];
    EXPECT_TRUE(lines[0].ends_with(R"(,"stopAtMet":false})")) << lines[0];
    EXPECT_NE(err_.str().find("quadrelle solve: cube 1: the stop length 2 could not be met: the "
                              "search holds no shorter solution than this one of 6 moves\n"),
              std::string::npos)
        << err_.str();
  }
  // A stop length met says nothing.
  ASSERT_EQ(run({"--stop-at", "20", "--json", "R U F D L B"}), ExitOk);
  EXPECT_EQ(outLines()[0].find("stopAtMet"), std::string::npos);
  EXPECT_EQ(err_.str().find("could not be met"), std::string::npos) << err_.str();
}

// Damaged tables make the search return maneuvers that do not solve the cube: nothing is
// printed, the command fails and says what to do.
TEST_F(SolveCommandTest, AManeuverThatDoesNotSolveIsAnErrorNotAResult) {
  const test::ZeroFilledTable damaged(phase2P);
  CommandRegistry registry;
  registry.add(solveCommand());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"solve", "R U R' U' D2 F L' B2 R2 D' F' U L2 B D2 R' F2 U'"},
        std::vector<std::string>{"solve", "--json", "--triple",
                                 "R U R' U' D2 F L' B2 R2 D' F' U L2 B D2 R' F2 U'"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(runCli(args, registry, out, err), ExitFailure);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("the tables may be damaged; delete them to rebuild"),
              std::string::npos)
        << err.str();
  }
}

TEST_F(SolveCommandTest, JsonStaysUtf8AndMessagesQuoteLittle) {
  // A Latin-1 name (an old maneuver file), a bad byte in a maneuver, a long bad line.
  const std::string longBad = std::string(150, 'R') + "Q";
  const std::string input = "U R //caf\xE9\nU \xE9\n" + longBad + "\n";
  EXPECT_EQ(run({"--json", "-"}, input), ExitUsage);
  const std::vector<std::string> lines = outLines();
  ASSERT_EQ(lines.size(), 3u) << out_.str();
  EXPECT_EQ(nlohmann::json::parse(lines[0])["input"], "U R //caf\xC3\xA9") << lines[0];
  EXPECT_EQ(nlohmann::json::parse(lines[0])["maneuver"], "R' U'") << lines[0];
  EXPECT_EQ(
      lines[1].rfind("{\"input\":\"U \xC3\xA9\",\"error\":\"unexpected character '\\\\xE9'", 0), 0u)
      << lines[1];
  EXPECT_EQ(lines[2].rfind(R"({"input":")" + longBad + "\"", 0), 0u) << lines[2];

  const std::string err = err_.str();
  EXPECT_NE(err.find("cube 2 \"U \\xE9\": unexpected character"), std::string::npos) << err;
  EXPECT_NE(err.find("cube 3 \"" + std::string(80, 'R') + "...\": "), std::string::npos) << err;
  EXPECT_EQ(err.find(std::string(81, 'R')), std::string::npos) << err;
}

TEST_F(SolveCommandTest, RegisteredAsACommand) {
  CommandRegistry registry;
  registry.add(solveCommand());
  std::ostringstream out, err;
  EXPECT_EQ(runCli({"solve", "U"}, registry, out, err), ExitOk) << err.str();
  EXPECT_EQ(out.str(), "U'  (1f)\n");
  EXPECT_EQ(runCli({"solve"}, registry, out, err), ExitUsage);
}

}  // namespace
}  // namespace qd::cli
