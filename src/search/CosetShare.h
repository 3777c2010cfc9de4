// A share of one length of the coset enumeration, for a coset spread over several searches
// (processes or machines), each marking into a bit vector of its own; the vectors are or-ed
// together after every length.
//
// The work is cut into the subtrees below the first moves: the sequences of the first
// kSplitLevels moves (fewer for shorter lengths: then a subtree is one maneuver) that pass the
// pruning and the symmetry reduction, numbered 0, 1, ... in the order the enumeration meets
// them. That order is fixed for a cube and a length, so every search numbers them alike and a
// share is a set of numbers.
#pragma once

#include <cstdint>
#include <functional>

namespace qd {

struct CosetShare {
  static constexpr int kSplitLevels = 3;

  // Asked with every subtree number in increasing order: true to search that subtree here.
  std::function<bool(uint64_t)> take;
  // Subtrees met so far (all of them once the length is done, whichever were taken).
  uint64_t subtrees = 0;
};

}  // namespace qd
