// Typed maneuvers (the editor's "Enter Maneuver" box) and list lines: any text is read without
// a fault, and a maneuver applied to the solved cube leaves a real position.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "cube/CubeCheck.h"
#include "cube/FaceCube.h"
#include "cube/ManeuverEntry.h"
#include "list/ListEntry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qd::fuzz::buildCubeTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qd::FaceletCube cube;
  qd::ApplyManeuverText(cube, text);
  if (const auto fault = qd::cubeFault(cube))
    qd::fuzz::broken("maneuver gave no real cube:", *fault);
  (void)qd::normalizedManeuverText(text);
  // A list line: a maneuver with its comment and name, or a facelet string.
  const qd::ListEntry line(text);
  (void)line;
  return 0;
}
