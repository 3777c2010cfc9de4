// Typed maneuvers (the editor's "Enter Maneuver" box) and list lines: any text is read without
// a fault, and a maneuver applied to the solved cube leaves a real position. The reader of the
// common notation either names a fault or gives a real position that its inverse undoes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "cube/CubeCheck.h"
#include "cube/FaceCube.h"
#include "cube/ManeuverEntry.h"
#include "cube/NotationReader.h"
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
  const qd::ReadManeuver read = qd::readManeuver(text);
  if (read.fault.empty()) {
    qd::FaceletCube turned = read.cube();
    if (const auto fault = qd::cubeFault(turned))
      qd::fuzz::broken("the reader gave no real cube:", *fault);
    bool tooLong = false;
    const std::string inverse = read.inverse(&tooLong);
    if (!tooLong) {
      const qd::ReadManeuver back = qd::readManeuver(inverse);
      if (!back.fault.empty()) qd::fuzz::broken("the inverse does not read:", back.fault);
      back.applyTo(turned);
      if (turned.facelets != qd::FaceletCube().facelets)
        qd::fuzz::broken("the inverse does not undo the maneuver:", inverse);
    }
  }
  // A list line: a maneuver with its comment and name, or a facelet string.
  const qd::ListEntry line(text);
  (void)line;
  return 0;
}
