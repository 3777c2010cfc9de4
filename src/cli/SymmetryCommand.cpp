// `quadrelle symmetry TYPE [--anti SUBGROUP] [--colors 1,2,...] [--mode MODE] [--exact]
// [--no-selfinverse] [--allow-isomorphic] [--limit N] [-o OUT.txt]` and `quadrelle symmetry
// --list`: the symmetry search of the "Symmetry Editor" page on a headless main loop. TYPE and
// SUBGROUP are the texts of the page's type boxes; the editor logic turns them into the
// symmetries and anti-symmetries searched for, as the page does.
#include "cli/SymmetryCommand.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/BuiltinCommands.h"
#include "cli/CommonOptions.h"
#include "cli/Interrupt.h"
#include "cli/ListSearchRun.h"
#include "cli/OutputFile.h"
#include "cube/Symmetries.h"
#include "list/CubeList.h"
#include "list/ManeuverFiles.h"
#include "patterns/SySearch.h"
#include "patterns/SymmetryEditor.h"
#include "platform/AtomicFile.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"

namespace qd::cli {

namespace {

constexpr char kWho[] = "quadrelle symmetry";

// Each entry is an index into symmetryTypes and isn't range-checked. Trailing blanks of the item
// texts are cut, and the separator goes before every name but the first, so two types come out as
// "D4h", "C2v (a1)".
std::string quotedNames(const std::vector<int>& entries) {
  std::string out;
  for (int e : entries) {
    std::string_view t = symmetryTypes[e].itemText;
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    out += (out.empty() ? "\"" : ", \"") + std::string(t) + "\"";
  }
  return out;
}

// Returns the index of the type in symmetryTypes. The text goes to typeByItemText untrimmed; when
// nothing matches, the UsageError lists every type, so the user can copy a valid name.
int typeArgument(const std::string& text) {
  if (const std::optional<int> t = typeByItemText(text)) return *t;
  std::vector<int> all;
  for (int t = 0; t < kSymmetryTypes; ++t) all.push_back(t);
  throw UsageError("unknown symmetry type \"" + text + "\"; the types are " + quotedNames(all));
}

// Returns a position within index2Subgroups(type), not a type index, because that is what the
// caller hands to CBASyChange. If the subgroups were the types {12, 7}, naming type 7 would give
// 1. Blanks at both ends are ignored in the argument and in the table's names.
int subgroupArgument(int type, const std::string& text) {
  const std::vector<int> lower = index2Subgroups(type);
  const auto trim = [](std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  };
  for (size_t i = 0; i < lower.size(); ++i)
    if (trim(symmetryTypes[lower[i]].itemText) == trim(text)) return static_cast<int>(i);
  const std::string typeName(trim(symmetryTypes[type].itemText));
  // With no subgroups the loop above never runs and the general message would end in an empty
  // list, so this case has a message of its own.
  if (lower.empty()) throw UsageError("the type \"" + typeName + "\" has no subgroup of index 2");
  throw UsageError("\"" + text + "\" is no subgroup of index 2 of \"" + typeName +
                   "\"; its subgroups are " + quotedNames(lower));
}

// Makes the list the whole choice: all six numbers are switched off first, otherwise the editor's
// defaults would stay on beside the ones named. A bad item throws after earlier items have been
// applied, so the editor must not be used after a failure.
void colorsArgument(SymmetryEditor& editor, const std::string& text) {
  for (int n = 1; n <= 6; ++n) editor.CBnClick(n, false);
  size_t from = 0;
  // The test is <= so that an empty item at the very end is still looked at: for "1," the second
  // round starts at 2, the size of the text, and refuses the empty item. For "1,3" the rounds
  // start at 0 and 2, and 4 ends the loop.
  while (from <= text.size()) {
    // Without another comma find() gives npos, which min() turns into the end of the text.
    const size_t comma = std::min(text.find(',', from), text.size());
    const std::string item = text.substr(from, comma - from);
    if (item.size() != 1 || item[0] < '1' || item[0] > '6')
      throw UsageError("--colors takes numbers 1..6 separated by commas, not \"" + text + "\"");
    editor.CBnClick(item[0] - '0', true);
    from = comma + 1;
  }
}

// The names must match exactly, including case. Without --mode this isn't called and the editor
// keeps its own setting.
SymPermMode modeArgument(const std::string& text) {
  if (text == "full") return SymPermMode::FullCube;
  if (text == "edges-even") return SymPermMode::EdgesEven;
  if (text == "edges-odd") return SymPermMode::EdgesOdd;
  if (text == "corners-even") return SymPermMode::CornersEven;
  if (text == "corners-odd") return SymPermMode::CornersOdd;
  throw UsageError("unknown --mode \"" + text +
                   "\"; the modes are full, edges-even, edges-odd, corners-even, corners-odd");
}

}  // namespace

// Options are applied to the editor first, and the search then takes its settings from it. Bad
// arguments leave as UsageError; a failed write or an interrupted search returns ExitFailure.
int runSymmetry(CommandContext& ctx, const std::function<bool()>& interrupted) {
  const ParsedArgs& args = ctx.args;
  if (args.has("list")) {
    if (!args.operands().empty()) throw UsageError("--list takes no TYPE");
    writeToStdout(ctx, typeListing());
    return ExitOk;
  }
  if (args.operands().size() != 1) throw UsageError("give one symmetry TYPE (or --list)");
  // Placed after the operand checks, so --list and a wrong number of operands end without building
  // the tables.
  buildSymmetryTables();

  HeadlessMainLoop loop;
  ScriptedUi ui;
  ui.setEcho(&ctx.err);
  CubeList list(ui, loop);
  SymmetryEditor editor(list, loop);
  const int type = typeArgument(args.operands()[0]);
  // The type has to be set before the subgroup, since the index passed to CBASyChange counts
  // within the subgroups of this same type.
  editor.CbSymmetriesChange(type);
  if (const std::optional<std::string> anti = args.value("anti")) {
    const int index = subgroupArgument(type, *anti);
    editor.RBASymClick();
    editor.CBASyChange(index);
  }
  if (const std::optional<std::string> colors = args.value("colors"))
    colorsArgument(editor, *colors);
  if (const std::optional<std::string> mode = args.value("mode"))
    editor.setMode(modeArgument(*mode));
  editor.exact = args.has("exact");
  if (args.has("no-selfinverse")) {
    // This asks the editor about the anti-symmetry chosen above, so it must stay below the
    // handling of --anti.
    if (editor.selfInverse())
      throw UsageError("--no-selfinverse contradicts a self-inverse anti-symmetry");
    editor.CBSelfInverseClick(true);
  }
  if (args.has("allow-isomorphic")) editor.CBIsomorphClick(true);
  // 0 stands for no --limit; the callback below tests for limit > 0 before it compares.
  const int limit = args.intValue("limit", 0, 1, 1 << 30);
  const std::optional<std::string> outName = args.value("output");
  if (outName && outName->empty()) throw UsageError("-o needs a file name ('-': standard output)");
  // Without -o the name becomes "-", so both ways of asking for standard output take the same
  // path.
  const std::filesystem::path out = outName ? *outName : "-";
  const bool streaming = isStdoutName(out);

  std::optional<std::string> writeError;
  bool limitReached = false;
  // The settings are read here, so every option must have reached the editor by now. The callback
  // takes the last list entry as the cube just found. It records a failed write instead of letting
  // the FileError pass through the search, and writes nothing after the first failure. With
  // --limit 2 the second cube raises limitReached and is still written.
  SySearch search(loop, list, editor.searchSettings(), false, [&] {
    if (limit > 0 && list.count() >= limit) limitReached = true;
    if (!streaming || writeError) return;
    try {
      writeToStdout(ctx, maneuverFileLine(list.entry(list.count() - 1)) + "\n");
    } catch (const FileError& e) {
      writeError = e.what();
    }
  });

  const bool stopped = runListSearch(ctx.err, loop, search, SymEnumerator::kProgressSteps,
                                     "Searching for symmetric cubes", writeError, interrupted,
                                     [&] { return limitReached; });
  // Only the streaming path sets writeError. Returning here keeps the summary from reporting cubes
  // that never reached the output.
  if (writeError) {
    ctx.err << kWho << ": " << *writeError << '\n';
    return ExitFailure;
  }
  // Saving comes before the test of stopped, so an interrupted search still leaves its cubes in
  // the file.
  try {
    if (!streaming) saveManeuverFile(list, out);
  } catch (const FileError& e) {
    ctx.err << kWho << ": " << e.what() << '\n';
    return ExitFailure;
  }
  // The summary goes to stderr because stdout may be carrying the maneuver lines.
  ctx.err << kWho << ": " << list.count() << (list.count() == 1 ? " cube" : " cubes") << " found";
  if (limitReached) ctx.err << " (the limit)";
  if (!isStdoutName(out)) ctx.err << "; saved to " << out.string();
  ctx.err << '\n';
  if (stopped) {
    ctx.err << kWho << ": interrupted; the cubes found so far are kept\n";
    return ExitFailure;
  }
  return ExitOk;
}

Command symmetryCommand() {
  Command c;
  c.name = "symmetry";
  c.summary = "Find every cube with a chosen symmetry";
  c.operands =
      "TYPE\n"
      "  A symmetry type as the Symmetry Editor names it, e.g. \"D4h\", \"C2v (a1)\",\n"
      "  \"C1 (Identitiy)\" (--list shows all 33). The cubes go to stdout as lines of a\n"
      "  maneuver file as they are found (or to OUT.txt); their count and the progress go to\n"
      "  stderr. Cubes isomorphic to one found before are left out unless --allow-isomorphic.\n"
      "  Ctrl-C stops the search and keeps what was found (exit code 1); an unknown TYPE or\n"
      "  SUBGROUP is refused with the valid names (exit code 2)";
  c.minOperands = 0;
  c.maxOperands = 1;
  c.options = {
      {"list", 0, "", "Print the 33 symmetry types with their order and size, then end"},
      {"anti", 0, "SUBGROUP",
       "A subgroup of index 2 of TYPE: its elements are symmetries, the other elements of TYPE "
       "turn the cube into its inverse"},
      {"colors", 0, "1,2,...", "Allowed numbers of colours on a face (default 1,2)"},
      {"mode", 0, "MODE",
       "full (default), edges-even, edges-odd, corners-even or corners-odd: which pieces are "
       "permuted, with which parity (the odd modes allow isomorphic cubes)"},
      {"exact", 0, "", "Leave out cubes with more symmetry than TYPE"},
      {"no-selfinverse", 0, "", "Leave out cubes equal to their own inverse"},
      {"allow-isomorphic", 0, "", "Keep cubes isomorphic to one found before"},
      {"limit", 0, "N", "Stop after N cubes"},
      {"output", 'o', "OUT.txt", "Maneuver file to write ('-': standard output)"},
      ignoredDataDirOption(),
  };
  c.run = [](CommandContext& ctx) {
    InterruptScope interrupt;
    return runSymmetry(ctx, [] { return InterruptScope::seen(); });
  };
  return c;
}

}  // namespace qd::cli
