// `quadrelle invert MANEUVER`: the maneuver that undoes it, in the notation it was written in.
#include "cli/BuiltinCommands.h"
#include "cli/CommonOptions.h"
#include "cube/NotationReader.h"

namespace qd::cli {

namespace {

// The operands as one text, so that an unquoted maneuver (`quadrelle invert R U R' U'` in a
// shell that leaves the quotes alone) reads the same as a quoted one.
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

int runInvert(CommandContext& ctx) {
  const ReadManeuver maneuver = readManeuver(joined(ctx.args.operands()));
  if (!maneuver.fault.empty()) throw UsageError(maneuver.fault);
  bool tooLong = false;
  const std::string inverse = maneuver.inverse(&tooLong);
  if (tooLong)
    throw UsageError("the maneuver has more than " + std::to_string(kMaxWrittenMoves) +
                     " moves once its groups are repeated, too many to write out");
  ctx.out << inverse << '\n';
  return ExitOk;
}

}  // namespace

Command invertCommand() {
  Command c;
  c.name = "invert";
  c.summary = "Print the maneuver that undoes a maneuver";
  c.operands =
      "MANEUVER\n"
      "  The maneuver read backwards with every move reversed, in its own notation, groups and\n"
      "  brackets written out: \"R U R' U'\" gives \"U R U' R'\". When the moves leave the cube\n"
      "  turned as a whole (\"y R\", \"M\"), the rotations that do so come first, so that the\n"
      "  answer undoes the position: \"y R\" gives \"y R' y'\". The words of MANEUVER may be\n"
      "  given as separate operands";
  c.minOperands = 1;
  c.maxOperands = -1;
  c.readsManeuvers = true;
  c.options = {ignoredDataDirOption()};
  c.run = runInvert;
  return c;
}

}  // namespace qd::cli
