// The lParam of MsgOptimalProgress: the length an optimal search now works on, or the length
// of the solution it found. On the wire a length now searched is itself (1..99) and a solution
// of n moves is 99 + n.
#pragma once

#include <cstdint>

namespace qd {

struct OptimalProgressPayload {
  enum class Kind : uint8_t { kSearching, kSolved };
  Kind kind = Kind::kSearching;
  int length = 0;

  static constexpr OptimalProgressPayload searching(int length) {
    return {Kind::kSearching, length};
  }
  static constexpr OptimalProgressPayload solved(int length) { return {Kind::kSolved, length}; }
  bool isSolution() const { return kind == Kind::kSolved; }
  // The level record whose nodesAtDepth belongs to this message: that of the length just
  // finished, or of the solution.
  int record() const { return isSolution() ? length : length - 1; }

  intptr_t encode() const { return isSolution() ? 99 + length : length; }
  static constexpr OptimalProgressPayload decode(intptr_t lParam) {
    return lParam >= 100 ? solved(static_cast<int>(lParam - 99))
                         : searching(static_cast<int>(lParam));
  }
  bool operator==(const OptimalProgressPayload&) const = default;
};

}  // namespace qd
