// How the engine's two-phase solve searches: the cube as it is (classic), the three
// orientations of triple search, or the fast six-orientation search. The window's setting of
// the same name (settings/Options.h) lives above the engine; its callers translate.
#pragma once

#include <cstdint>

namespace qd {

enum class SolveMode : uint8_t { kClassic, kTriple, kFast };

}  // namespace qd
