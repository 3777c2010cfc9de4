// `quadrelle incomplete`: solution lines on stdout, progress on stderr, the limits, and the
// refusal of texts that cannot be a cube.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/BuiltinCommands.h"
#include "cli/Cli.h"
#include "cli/CommandRegistry.h"
#include "incomplete/IncompSupport.h"
#include "search/SearchSetup.h"

namespace qd::cli {
namespace {

std::string centresOnly() {
  std::string s;
  for (const char f : std::string("URFDLB")) s += std::string("....") + f + "....";
  return s;
}

class IncompleteCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureSearchTables(); }

  int run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    const Command command = incompleteCommand();
    const ParsedArgs parsed = parseArgs(command.options, args);
    CommandContext ctx{parsed, out_, err_};
    try {
      return command.run(ctx);
    } catch (const UsageError& e) {
      err_ << e.what();
      return ExitUsage;
    }
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream in(out_.str());
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }

  std::ostringstream out_, err_;
};

TEST_F(IncompleteCommandTest, PrintsTheWindowsLinesShortestFirst) {
  ASSERT_EQ(run({"--max-depth", "2", centresOnly()}), ExitOk) << err_.str();
  const std::vector<std::string> l = lines();
  ASSERT_EQ(l.size(), 18u + 243u);
  EXPECT_EQ(l[0], "U  (1f*)");
  EXPECT_EQ(l[1], "U2  (1f*)  //order 2");
  EXPECT_EQ(l[18], "U R  (2f)");
  EXPECT_EQ(err_.str(), "Cannot use any accelerator table.\n");
}

TEST_F(IncompleteCommandTest, LimitExcludeAndRotations) {
  ASSERT_EQ(run({"--limit", "5", centresOnly()}), ExitOk) << err_.str();
  EXPECT_EQ(lines().size(), 5u);

  ASSERT_EQ(run({"--exclude", "fb", "--max-depth", "3", centresOnly()}), ExitOk) << err_.str();
  for (const std::string& l : lines())
    ASSERT_TRUE(l.find('F') == std::string::npos && l.find('B') == std::string::npos) << l;

  ASSERT_EQ(run({"--exclude", "F", "--rotations", "--max-depth", "1", centresOnly()}), ExitOk);
  bool prefixed = false;
  for (const std::string& l : lines()) {
    ASSERT_EQ(l.substr(0, l.find("//")).find('F'), std::string::npos) << l;
    prefixed = prefixed || l.find("//prefix C_") != std::string::npos;
  }
  EXPECT_TRUE(prefixed);
}

TEST_F(IncompleteCommandTest, ProgressGoesToStderrFromSevenMoves) {
  // Sune's case: the first two layers and where the last layer's U colours are.
  const std::string cube = test::lettersOf(test::lastLayerCase("R U R' U R U2 R'", true));
  ASSERT_EQ(run({"--limit", "1", cube}), ExitOk) << err_.str();
  EXPECT_EQ(err_.str(), "Using D-Face accelerator table.\nSearching depth 7\n");
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_TRUE(lines()[0].ends_with("  (7f*)")) << lines()[0];
}

TEST_F(IncompleteCommandTest, ThreadsPrintWhatOneThreadPrints) {
  const std::string cube = test::lettersOf(test::lastLayerCase("R U R' U R U2 R'", true));
  ASSERT_EQ(run({"--threads", "1", "--max-depth", "10", cube}), ExitOk) << err_.str();
  const std::string one = out_.str(), progress = err_.str();
  for (const char* threads : {"2", "7"}) {
    ASSERT_EQ(run({"--threads", threads, "--max-depth", "10", cube}), ExitOk) << err_.str();
    EXPECT_EQ(out_.str(), one) << threads;
    EXPECT_EQ(err_.str(), progress) << threads;
  }
  // --limit stops the threads after exactly that many lines: the first ones of one thread.
  ASSERT_EQ(run({"--threads", "4", "--limit", "50", cube}), ExitOk) << err_.str();
  size_t end = 0;
  for (int i = 0; i < 50; ++i) end = one.find('\n', end) + 1;
  EXPECT_EQ(out_.str(), one.substr(0, end));
  EXPECT_EQ(run({"--threads", "0", cube}), ExitUsage);
}

TEST_F(IncompleteCommandTest, ImpossibleTextsAreRefusedWithTheReason) {
  const std::pair<std::string, std::string> cases[] = {
      {"UUUU", "54 sticker letters, not 4"},
      {std::string(54, 'U'), "centre R5 must be 'R'"},
      {"UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBU", "colour U is on 10"},
  };
  for (const auto& [text, reason] : cases) {
    EXPECT_EQ(run({text}), ExitUsage) << text;
    EXPECT_NE(err_.str().find(reason), std::string::npos) << err_.str();
    EXPECT_TRUE(out_.str().empty());
  }
  EXPECT_EQ(run({"--exclude", "U", centresOnly()}), ExitUsage);
  EXPECT_NE(err_.str().find("U and R cannot be excluded"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace qd::cli
