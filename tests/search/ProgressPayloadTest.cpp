#include "search/ProgressPayload.h"

#include <gtest/gtest.h>

namespace qd {
namespace {

// The numbers on the wire are what the window and the command line read: a length now searched
// is itself, a solution of n moves is 99 + n.
TEST(OptimalProgressPayload, WireNumbersAndTheRecordOfTheNodeCount) {
  using P = OptimalProgressPayload;
  const struct {
    P payload;
    intptr_t wire;
    int record;
  } cases[] = {
      {P::searching(1), 1, 0}, {P::searching(9), 9, 8}, {P::searching(31), 31, 30},
      {P::solved(1), 100, 1},  {P::solved(8), 107, 8},  {P::solved(31), 130, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    EXPECT_EQ(c.payload.encode(), c.wire);
    EXPECT_EQ(P::decode(c.wire), c.payload);
    EXPECT_EQ(c.payload.record(), c.record);
  }
}

TEST(OptimalProgressPayload, EveryLengthSurvivesTheWire) {
  for (int length = 1; length <= 31; ++length) {
    for (const auto p :
         {OptimalProgressPayload::searching(length), OptimalProgressPayload::solved(length)}) {
      const OptimalProgressPayload back = OptimalProgressPayload::decode(p.encode());
      EXPECT_EQ(back, p) << length;
      EXPECT_EQ(back.isSolution(), p.kind == OptimalProgressPayload::Kind::kSolved);
    }
  }
}

}  // namespace
}  // namespace qd
