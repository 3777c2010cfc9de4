#include "cli/Cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <streambuf>

#include "cli/BuiltinCommands.h"
#include "cli/CommonOptions.h"

namespace qd::cli {
namespace {

struct Result {
  int code;
  std::string out, err;
};

// A registry of two commands that report what they were given.
class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    Command count;
    count.name = "count";
    count.summary = "Counts its operands";
    count.operands = "WORD...";
    count.minOperands = 1;
    count.maxOperands = 3;
    count.options = {{"limit", 'l', "N", "Largest count"}, jsonOption(), threadsOption()};
    count.run = [this](CommandContext& ctx) {
      limit = ctx.args.intValue("limit", -1, 0, 10);
      json = ctx.args.has("json");
      operands = ctx.args.operands();
      ctx.out << "counted " << operands.size() << '\n';
      return ExitOk;
    };
    registry.add(count);

    Command fail;
    fail.name = "fail";
    fail.summary = "Fails as told";
    fail.operands = "HOW";
    fail.minOperands = fail.maxOperands = 1;
    fail.run = [](CommandContext& ctx) -> int {
      const std::string& how = ctx.args.operands()[0];
      if (how == "usage") throw UsageError("bad cube");
      if (how == "io") throw std::runtime_error("cannot write cubes.txt");
      ctx.err << "nothing found\n";
      return ExitFailure;
    };
    registry.add(fail);
  }

  Result run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = runCli(args, registry, out, err);
    return {code, out.str(), err.str()};
  }

  CommandRegistry registry;
  int limit = 0;
  bool json = false;
  std::vector<std::string> operands;
};

TEST_F(CliTest, HelpListsEveryCommandAndTheGlobalOptions) {
  Result r = run({"--help"});
  EXPECT_EQ(r.code, ExitOk);
  EXPECT_EQ(r.err, "");
  for (const char* text : {"count  Counts its operands", "fail   Fails as told", "--version",
                           "-h, --help", "0 success, 1 the run failed, 2 bad input"}) {
    EXPECT_NE(r.out.find(text), std::string::npos) << text << " missing from\n" << r.out;
  }
  EXPECT_EQ(run({"-h"}).out, r.out);
}

TEST_F(CliTest, VersionPrintsTheProgramVersion) {
  Result r = run({"--version"});
  EXPECT_EQ(r.code, ExitOk);
  EXPECT_EQ(r.out, "Quadrelle 4.64\n");
}

TEST_F(CliTest, CommandHelpShowsItsOptionsWithoutRunningIt) {
  Result r = run({"count", "--help"});
  EXPECT_EQ(r.code, ExitOk);
  EXPECT_TRUE(operands.empty());
  for (const char* text : {"Usage: quadrelle count [OPTIONS] WORD...", "Counts its operands",
                           "-l, --limit N", "--json", "-t, --threads N", "-h, --help"}) {
    EXPECT_NE(r.out.find(text), std::string::npos) << text << " missing from\n" << r.out;
  }
}

TEST_F(CliTest, OptionsAreReadInEveryForm) {
  struct Case {
    std::vector<std::string> args;
    int limit;
    bool json;
    std::vector<std::string> operands;
  };
  const Case cases[] = {
      {{"count", "a"}, -1, false, {"a"}},
      {{"count", "--limit", "4", "a", "b"}, 4, false, {"a", "b"}},
      {{"count", "a", "--limit=5", "--json"}, 5, true, {"a"}},
      {{"count", "-l", "6", "a"}, 6, false, {"a"}},
      {{"count", "-l7", "a"}, 7, false, {"a"}},
      {{"count", "-l", "1", "--limit", "2", "a"}, 2, false, {"a"}},  // the last one counts
      {{"count", "--", "-l", "--json"}, -1, false, {"-l", "--json"}},
      {{"count", "-", "x"}, -1, false, {"-", "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Result r = run(c.args);
    EXPECT_EQ(r.code, ExitOk) << r.err;
    EXPECT_EQ(limit, c.limit);
    EXPECT_EQ(json, c.json);
    EXPECT_EQ(operands, c.operands);
    EXPECT_EQ(r.out, "counted " + std::to_string(c.operands.size()) + "\n");
  }
}

TEST_F(CliTest, BadInputExitsTwoAndFailuresOneWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {{}, ExitUsage, "Usage: quadrelle"},
      {{"bogus"}, ExitUsage, "quadrelle: unknown command 'bogus'\nTry 'quadrelle --help'."},
      {{"--bogus"}, ExitUsage, "quadrelle: unknown option '--bogus'"},
      {{"count", "--bogus", "a"}, ExitUsage, "quadrelle count: unknown option '--bogus'"},
      {{"count", "-x", "a"}, ExitUsage, "unknown option '-x'"},
      {{"count", "a", "--limit"}, ExitUsage, "option '--limit' needs a value (N)"},
      {{"count", "a", "--json=yes"}, ExitUsage, "option '--json' takes no value"},
      {{"count", "a", "--limit", "many"}, ExitUsage, "--limit needs a whole number, not 'many'"},
      {{"count", "a", "--limit", "3x"}, ExitUsage, "--limit needs a whole number"},
      {{"count", "a", "--limit", "11"},
       ExitUsage,
       "--limit is out of range: it must be from 0 to 10, not 11"},
      {{"count", "a", "--limit", "-1"}, ExitUsage, "--limit is out of range"},
      // Too large for any int: still a number, so the range is what is wrong with it.
      {{"count", "a", "--limit", "99999999999999999999"},
       ExitUsage,
       "--limit is out of range: it must be from 0 to 10, not 99999999999999999999"},
      {{"count", "a", "--limit", "-99999999999999999999"}, ExitUsage, "--limit is out of range"},
      {{"count", "a", "--limit", "99999999999999999999x"},
       ExitUsage,
       "--limit needs a whole number"},
      {{"count"}, ExitUsage, "missing operand: WORD..."},
      {{"count", "a", "b", "c", "d"}, ExitUsage, "unexpected operand 'd'"},
      {{"fail", "usage"}, ExitUsage, "quadrelle fail: bad cube\nTry 'quadrelle fail --help'."},
      {{"fail", "io"}, ExitFailure, "quadrelle fail: error: cannot write cubes.txt"},
      {{"fail", "quietly"}, ExitFailure, "nothing found"},
      // Slips get the nearest name, when there is one nearest.
      {{"cuont", "a"},
       ExitUsage,
       "quadrelle: unknown command 'cuont'; did you mean 'count'?\nTry 'quadrelle --help'."},
      {{"fial", "io"}, ExitUsage, "unknown command 'fial'; did you mean 'fail'?"},
      {{"co", "a"}, ExitUsage, "unknown command 'co'; did you mean 'count'?"},
      {{"--verion"}, ExitUsage, "unknown option '--verion'; did you mean '--version'?"},
      {{"--count"}, ExitUsage, "unknown option '--count'; did you mean 'count'?"},
      {{"count", "--limt", "1", "a"},
       ExitUsage,
       "unknown option '--limt'; did you mean '--limit'?"},
      {{"count", "--thread", "1", "a"},
       ExitUsage,
       "unknown option '--thread'; did you mean '--threads'?"},
      {{"count", "--jason", "a"}, ExitUsage, "unknown option '--jason'; did you mean '--json'?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Result r = run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, "");  // stdout is for data only
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(CommandRegistry, RefusesInconsistentDeclarations) {
  auto command = [](std::string name, std::vector<OptionSpec> options) {
    Command c;
    c.name = std::move(name);
    c.options = std::move(options);
    c.run = [](CommandContext&) { return ExitOk; };
    return c;
  };
  CommandRegistry r;
  r.add(command("solve", {{"threads", 't', "N", ""}}));
  EXPECT_THROW(r.add(command("solve", {})), std::logic_error);
  EXPECT_THROW(r.add(command("", {})), std::logic_error);
  EXPECT_THROW(r.add(command("a", {{"help", 0, "", ""}})), std::logic_error);
  EXPECT_THROW(r.add(command("b", {{"hash", 'h', "", ""}})), std::logic_error);
  EXPECT_THROW(r.add(command("c", {{"x", 0, "", ""}, {"x", 0, "", ""}})), std::logic_error);
  Command noHandler = command("d", {});
  noHandler.run = nullptr;
  EXPECT_THROW(r.add(noHandler), std::logic_error);
  EXPECT_EQ(r.commands().size(), 1u);
}

TEST(BuiltinCommands, HelpOfTheProgramListsThem) {
  CommandRegistry registry = builtinCommands();
  std::ostringstream out, err;
  ASSERT_EQ(runCli({"--help"}, registry, out, err), ExitOk);
  ASSERT_FALSE(registry.commands().empty());
  for (const Command& c : registry.commands()) {
    EXPECT_NE(out.str().find("  " + c.name + " "), std::string::npos) << c.name;
  }
}

TEST(BuiltinCommands, TheHelpAndTheManPageListTheManeuverNotation) {
  const CommandRegistry registry = builtinCommands();
  const auto help = [&](std::vector<std::string> args) {
    std::ostringstream out, err;
    EXPECT_EQ(runCli(args, registry, out, err), ExitOk);
    return out.str();
  };
  const std::string forms[] = {"Maneuvers (CUBE operands):",
                               "Rw r",
                               "M E S",
                               "x y z",
                               "(R U R' U')3",
                               "[R, U]",
                               "[R U R': D]",
                               "(18f)",
                               "R4 is refused"};
  for (const auto& args :
       {std::vector<std::string>{"--help"}, {"solve", "--help"}, {"optimal", "--help"}}) {
    const std::string text = help(args);
    for (const std::string& form : forms)
      EXPECT_NE(text.find(form), std::string::npos) << args[0] << ": " << form;
  }
  EXPECT_EQ(help({"tables", "--help"}).find("Maneuvers (CUBE operands):"), std::string::npos);
  const std::string man = help({"--man"});
  EXPECT_NE(man.find(".SH MANEUVERS\n"), std::string::npos);
  EXPECT_NE(man.find(".B [R U R': D]\n"), std::string::npos);
}

TEST(BuiltinCommands, OutputThatCannotBeWrittenFailsTheRunWithAMessage) {
  struct Full : std::streambuf {
    int overflow(int) override { return EOF; }
  } full;
  for (const auto& args : {std::vector<std::string>{"--version"},
                           {"--help"},
                           {"demo"},
                           {"solve", "--help"},
                           {"symmetry", "--list"}}) {
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(runCli(args, builtinCommands(), out, err), ExitFailure) << args[0];
    EXPECT_NE(err.str().find("error: the output could not be written"), std::string::npos)
        << err.str();
  }
}

TEST(BuiltinCommands, AMissingDataDirIsRefusedAndNotMade) {
  const std::filesystem::path missing =
      std::filesystem::temp_directory_path() / ("quadrelle-missing-" + std::to_string(getpid()));
  std::filesystem::remove_all(missing);
  for (const auto& args :
       {std::vector<std::string>{"solve", "R"},
        {"optimal", "R"},
        {"serve"},
        {"coset", "R"},
        {"incomplete", "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"}}) {
    std::vector<std::string> withDir = args;
    withDir.insert(withDir.begin() + 1, {"--data-dir", (missing / "tables").string()});
    std::ostringstream out, err;
    EXPECT_EQ(runCli(withDir, builtinCommands(), out, err), ExitUsage) << args[0];
    EXPECT_NE(err.str().find("no such directory (give --create-data-dir"), std::string::npos)
        << err.str();
    EXPECT_FALSE(std::filesystem::exists(missing)) << args[0];
  }
  // Made on purpose: with --create-data-dir, or by `quadrelle tables`.
  const std::vector<OptionSpec> specs = {dataDirOption(), createDataDirOption()};
  const std::filesystem::path one = missing / "one", two = missing / "two";
  EXPECT_THROW(dataDirFrom(parseArgs(specs, {"--data-dir", one.string()})), UsageError);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(dataDirFrom(parseArgs(specs, {"--data-dir", one.string(), "--create-data-dir"})), one);
  EXPECT_EQ(dataDirFrom(parseArgs(specs, {"--data-dir", two.string()}), /*create=*/true), two);
  EXPECT_TRUE(std::filesystem::is_directory(one));
  EXPECT_TRUE(std::filesystem::is_directory(two));
  std::filesystem::remove_all(missing);
}

TEST(BuiltinCommands, EveryCommandTakesADataDir) {
  // Scripts pass --data-dir to every command; those that need no tables ignore it.
  const CommandRegistry registry = builtinCommands();
  for (const Command& c : registry.commands()) {
    const auto options = commandOptions(c);
    EXPECT_TRUE(std::any_of(options.begin(), options.end(), [](const OptionSpec& o) {
      return o.longName == "data-dir";
    })) << c.name;
  }
  std::ostringstream out, err;
  EXPECT_EQ(runCli({"demo", "--data-dir", "/no/such/folder", "R"}, builtinCommands(), out, err),
            ExitOk)
      << err.str();
}

TEST(BuiltinCommands, DemoShowsATurnedCube) {
  std::ostringstream out, err;
  ASSERT_EQ(runCli({"demo"}, builtinCommands(), out, err), ExitOk);
  const std::string text = out.str();
  EXPECT_NE(text.find("R U R' U'"), std::string::npos);
  // Only pieces of the R and U faces move, and some corners come back twisted.
  for (const char* home :
       {" DLF=DLF,0 DBL=DBL,0", " DF=DF,0 DL=DL,0 DB=DB,0 FR=", " FL=FL,0 BL=BL,0"}) {
    EXPECT_NE(text.find(home), std::string::npos) << home << " missing from\n" << text;
  }
  EXPECT_EQ(text.find("\ntwist 0\n"), std::string::npos) << text;
  EXPECT_EQ(err.str(), "");
  std::ostringstream out2, err2;
  EXPECT_EQ(runCli({"demo", "R", "extra"}, builtinCommands(), out2, err2), ExitUsage);
}

TEST(BuiltinCommands, DemoShowsTheCubeItIsGiven) {
  // A half turn of F flips no edge and twists no corner, but swaps UF with DF.
  std::ostringstream out, err;
  ASSERT_EQ(runCli({"demo", "F2"}, builtinCommands(), out, err), ExitOk) << err.str();
  EXPECT_NE(out.str().find(" UF=DF,0"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\ntwist 0\nflip 0\n"), std::string::npos) << out.str();
  // A text that is no cube is refused with the reader's reason.
  std::ostringstream out2, err2;
  EXPECT_EQ(runCli({"demo", "R Q"}, builtinCommands(), out2, err2), ExitUsage);
  EXPECT_EQ(out2.str(), "");
  EXPECT_NE(err2.str().find("quadrelle demo: "), std::string::npos);
}

}  // namespace
}  // namespace qd::cli
