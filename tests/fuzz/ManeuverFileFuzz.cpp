// Maneuver files: whatever is loaded is saved, and the saved file loads to the same cubes.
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
  namespace fs = std::filesystem;
  const fs::path in = qd::fuzz::scratchDir() / "in.txt";
  const fs::path out = qd::fuzz::scratchDir() / "out.txt";
  // The loader takes a path, so the fuzz input goes through a real file. The view carries its
  // length, so zero bytes inside the input do not cut it short.
  qd::fuzz::writeBytes(in, std::string_view(reinterpret_cast<const char*>(data), size));

  qd::HeadlessMainLoop loop;
  qd::ScriptedUi ui;
  qd::CubeList first(ui, loop);
  // This outcome is ignored, because arbitrary bytes may load only in part. Whatever reached the
  // list is the reference.
  qd::loadManeuverFile(first, in);
  qd::saveManeuverFile(first, out);

  qd::CubeList second(ui, loop);
  const qd::LoadResult again = qd::loadManeuverFile(second, out);
  // The program wrote this file itself, so anything short of a complete load is a failure.
  if (again.outcome != qd::LoadOutcome::Loaded)
    qd::fuzz::broken("the saved file does not load completely");
  if (second.count() != first.count())
    qd::fuzz::broken("cube count changed:",
                     std::to_string(first.count()) + " -> " + std::to_string(second.count()));
  // The range comes from the first list but indexes both, so it holds only for equal counts.
  for (int i = 0; i < first.count(); ++i) {
    if (second.entry(i).facelets != first.entry(i).facelets)
      qd::fuzz::broken("cube changed in line", std::to_string(i + 1));
  }
  return 0;
}
