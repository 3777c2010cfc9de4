#include "cli/ManPage.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/BashCompletion.h"
#include "cli/Cli.h"

namespace qd::cli {
namespace {

TEST(ManPageTest, TextIsEscapedSoRoffShowsItLiterally) {
  const struct {
    const char* text;
    const char* roff;
  } cases[] = {
      {"plain words", "plain words"},        // nothing to do
      {"--data-dir", "\\-\\-data\\-dir"},    // hyphens stay hyphens
      {"C:\\cubes", "C:\\ecubes"},           // a backslash is no escape
      {".txt files", "\\&.txt files"},       // would be a request
      {"'-': stdin", "\\&'\\-': stdin"},     // would be a request too
      {"a\n.b\n'c", "a\n\\&.b\n\\&'c"},      // at every line start
      {"ends in a dot.", "ends in a dot."},  // only at line start
  };
  for (const auto& c : cases) EXPECT_EQ(roffText(c.text), c.roff) << c.text;
}

CommandRegistry oneCommand() {
  Command c;
  c.name = "count";
  c.summary = "Counts its operands";
  c.operands = "WORD...\n  .WORD is any word; 'x' counts\n  twice";
  c.maxOperands = -1;
  c.options = {{"limit", 'l', "N", "Largest count"}, {"json", 0, "", "Print JSON"}};
  c.run = [](CommandContext&) { return ExitOk; };
  CommandRegistry registry;
  registry.add(c);
  return registry;
}

TEST(ManPageTest, EachCommandGetsItsUsageExplanationsAndOptions) {
  const std::string page = manPage(oneCommand());
  EXPECT_EQ(page.rfind(".TH QUADRELLE 1 \"\" \"" + versionText() + "\"", 0), 0u) << page;
  for (const char* part : {
           ".SS\nquadrelle count [OPTIONS] WORD...\nCounts its operands\n",
           ".PP\n\\&.WORD is any word; 'x' counts\ntwice\n",
           ".TP\n\\fB\\-l\\fR, \\fB\\-\\-limit\\fR \\fIN\\fR\nLargest count\n",
           ".TP\n\\fB\\-\\-json\\fR\nPrint JSON\n",
           ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nShow this help and exit\n",
           ".TP\n\\fB\\-\\-version\\fR\nPrint the version and exit\n",
       }) {
    EXPECT_NE(page.find(part), std::string::npos) << part << "\nmissing from\n" << page;
  }
}

TEST(ManPageTest, HiddenOptionsPrintTheGeneratedFormsAndTakeNoArguments) {
  const CommandRegistry registry = oneCommand();
  const struct {
    std::vector<std::string> args;
    int code;
    std::string out;
  } cases[] = {
      {{"--man"}, ExitOk, manPage(registry)},
      {{"--bash-completion"}, ExitOk, bashCompletion(registry)},
      {{"--man", "count"}, ExitUsage, ""},
      {{"--bash-completion", "x"}, ExitUsage, ""},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(runCli(c.args, registry, out, err), c.code) << c.args[0];
    EXPECT_EQ(out.str(), c.out) << c.args[0];
    EXPECT_EQ(err.str().empty(), c.code == ExitOk) << err.str();
  }
  // They stay out of the help: they are for the build, not for users.
  std::ostringstream out, err;
  runCli({"--help"}, registry, out, err);
  EXPECT_EQ(out.str().find("--man"), std::string::npos);
  EXPECT_EQ(out.str().find("--bash-completion"), std::string::npos);
}

TEST(ManPageTest, CompletionKnowsWhichOptionsTakeFilesDirectoriesOrOtherValues) {
  Command c;
  c.name = "copy";
  c.summary = "Copies";
  c.options = {{"output", 'o', "OUT.txt", "File"},
               {"data-dir", 0, "DIR", "Folder"},
               {"limit", 0, "N", "Count"},
               {"quiet", 'q', "", "Say nothing"}};
  c.run = [](CommandContext&) { return ExitOk; };
  CommandRegistry registry;
  registry.add(c);
  const std::string script = bashCompletion(registry);
  EXPECT_NE(script.find("'copy')\n            options='--output -o --data-dir --limit --quiet -q "
                        "--help -h' dirs='--data-dir' files='--output -o' values='--limit' ;;"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("compgen -W 'copy --help -h --version'"), std::string::npos) << script;
}

}  // namespace
}  // namespace qd::cli
