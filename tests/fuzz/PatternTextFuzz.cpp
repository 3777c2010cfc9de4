// Pattern texts of `quadrelle patterns`: one pattern per line after a first byte whose bit 0
// is the "Continuous" rule and whose bit 1 runs a bounded piece of the search (slow beside the
// parsing, so only for the inputs that ask). Any text is a pattern set or a stated fault; the first
// cubes the search finds for a set are real positions that show an allowed pattern on every face.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "cube/CubeCheck.h"
#include "cube/FaceCube.h"
#include "patterns/PatternEnumerator.h"
#include "patterns/PatternText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qd::fuzz::buildCubeTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool continuous = data[0] & 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> texts;
  size_t at = 0;
  while (at <= bytes.size()) {
    const size_t end = std::min(bytes.find('\n', at), bytes.size());
    texts.emplace_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  qd::PatternSet set;
  try {
    set = qd::patternSetFromTexts(texts, continuous);
  } catch (const qd::PatternTextError& e) {
    if (std::string_view(e.what()).empty()) qd::fuzz::broken("refused without a reason");
    return 0;
  }
  if (!set.everyFaceAllowed()) return 0;  // nothing can match; the command says so
  if (!(data[0] & 2)) return 0;

  // The first cubes of easy sets.
  qd::PatternEnumerator search(set);
  int steps = 0, found = 0;
  search.run(
      [&](const qd::FaceletCube& cube) {
        ++found;
        if (const auto fault = qd::cubeFault(cube)) qd::fuzz::broken("found no real cube:", *fault);
        for (int face = 0; face < 6; ++face)
          if (!search.faceMatches(cube, face))
            qd::fuzz::broken("found a cube whose face shows no allowed pattern:",
                             std::to_string(face));
      },
      [&] { return ++steps > 300 || found >= 3; });
  return 0;
}
