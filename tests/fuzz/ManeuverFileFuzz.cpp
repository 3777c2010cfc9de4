// Maneuver files: whatever is loaded is saved, and the saved file loads to the same cubes. The
// bytes stay in memory (loadManeuverText reads them as loadManeuverFile reads a file): writing
// and syncing two files per input held the run to a few hundred inputs a second.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "list/CubeList.h"
#include "list/ManeuverFiles.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qd::fuzz::buildCubeTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Lists of their own per input (emptying one drains the main loop a thousand times over).
  qd::HeadlessMainLoop loop;
  qd::ScriptedUi ui;
  qd::CubeList first(ui, loop);
  qd::CubeList second(ui, loop);
  const qd::LoadResult loaded = qd::loadManeuverText(first, bytes, "in.txt");
  if (loaded.outcome == qd::LoadOutcome::Loaded && loaded.lines != first.count())
    qd::fuzz::broken("lines read and cubes added differ:",
                     std::to_string(loaded.lines) + " / " + std::to_string(first.count()));
  const std::string saved = qd::maneuverFileText(first);

  const qd::LoadResult again = qd::loadManeuverText(second, saved, "out.txt");
  if (again.outcome != qd::LoadOutcome::Loaded)
    qd::fuzz::broken("the saved file does not load completely");
  if (second.count() != first.count())
    qd::fuzz::broken("cube count changed:",
                     std::to_string(first.count()) + " -> " + std::to_string(second.count()));
  for (int i = 0; i < first.count(); ++i) {
    if (second.entry(i).facelets != first.entry(i).facelets)
      qd::fuzz::broken("cube changed in line", std::to_string(i + 1));
  }
  // Saved again, the file is the same bytes.
  if (qd::maneuverFileText(second) != saved) qd::fuzz::broken("saving twice gives other bytes");
  return 0;
}
