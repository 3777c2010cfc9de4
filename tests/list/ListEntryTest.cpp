#include "list/ListEntry.h"

#include <gtest/gtest.h>

#include <string>

#include "cube/CubeDefs.h"

namespace qd {
namespace {

// An entry with everything set that a copy may or may not carry along.
ListEntry busyEntry() {
  ListEntry e("R U F' // busy");
  e.placement = {5, 116, 4, 2};
  e.optimalManeuver = "Status: Searching depth 12...";
  e.showSolver = true;
  e.selected = true;
  e.running = true;
  e.tripleSearch = reinterpret_cast<TripleSearch*>(0x10);
  e.optimalSearch = reinterpret_cast<OptimalSearch*>(0x20);
  e.searchLog = "log";
  e.startTime = 1.5;
  e.stopTime = 2.5;
  e.stoppedTotal = 0.25;
  return e;
}

void expectCubeTextsAndTimesOf(const ListEntry& got, const ListEntry& want) {
  EXPECT_EQ(got.facelets, want.facelets);
  EXPECT_EQ(got.placement.top, want.placement.top);
  EXPECT_EQ(got.placement.displayMask, want.placement.displayMask);
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.solverManeuver, want.solverManeuver);
  EXPECT_EQ(got.optimalManeuver, want.optimalManeuver);
  EXPECT_EQ(got.twoPhaseLength, want.twoPhaseLength);
  EXPECT_EQ(got.selected, want.selected);
  EXPECT_EQ(got.showSolver, want.showSolver);
  EXPECT_EQ(got.searchLog, want.searchLog);
  EXPECT_EQ(got.stoppedTotal, want.stoppedTotal);
}

// A copied entry is a new entry: the list frees each search object once, so a copy must never
// point at the original's, and it is not running until its own search starts.
TEST(ListEntry, ACopySharesNoSearchAndIsNotRunning) {
  const ListEntry source = busyEntry();
  ListEntry copy(source);
  expectCubeTextsAndTimesOf(copy, source);
  EXPECT_FALSE(copy.running);
  EXPECT_EQ(copy.tripleSearch, nullptr);
  EXPECT_EQ(copy.optimalSearch, nullptr);
}

// Assignment takes the cube and texts but leaves the target's own searches and running flag.
TEST(ListEntry, AssignmentKeepsTheTargetsSearches) {
  const ListEntry source = busyEntry();
  ListEntry target("L2");
  auto* own = reinterpret_cast<TripleSearch*>(0x30);
  target.tripleSearch = own;
  target = source;
  expectCubeTextsAndTimesOf(target, source);
  EXPECT_FALSE(target.running);
  EXPECT_EQ(target.tripleSearch, own);
  EXPECT_EQ(target.optimalSearch, nullptr);
}

// A new list entry takes the cube and texts of its source, at its own place, and nothing of the
// source's selection, search log or times.
TEST(ListEntry, AnEntryMadeForTheListTakesCubeAndTextsOnly) {
  const ListEntry source = busyEntry();
  const ListEntry e(source, {5, 8, 4, 1});
  EXPECT_EQ(e.facelets, source.facelets);
  EXPECT_EQ(e.name, "busy");
  EXPECT_EQ(e.solverManeuver, source.solverManeuver);
  EXPECT_EQ(e.optimalManeuver, source.optimalManeuver);
  EXPECT_EQ(e.twoPhaseLength, 3);
  EXPECT_EQ(e.placement.top, 8);
  EXPECT_EQ(e.placement.displayMask, 1);
  EXPECT_EQ(e.centerTwistMode, 0);
  EXPECT_FALSE(e.selected);
  EXPECT_FALSE(e.showSolver);
  EXPECT_EQ(e.searchLog, "");
  EXPECT_EQ(e.stoppedTotal, 0);

  const ListEntry twisted(source, {}, {1, 0, 0, 0, 0, 3});
  EXPECT_EQ(twisted.centerTwistMode, 1);
  EXPECT_EQ(twisted.centerTwists[B], 3);
}

// The cube read from a line is the same whether it is read as a bare cube or as an entry.
TEST(ListEntry, TheEntryOfALineHoldsTheCubeOfTheLine) {
  for (const std::string line : {"R U F' // n", "R U (x U) (2f*)", "U2 (OLL 21)"}) {
    EXPECT_EQ(ListEntry(line).facelets, FaceletCube(line).facelets) << line;
    EXPECT_NE(ListEntry(line).facelets, FaceletCube().facelets) << line;
  }
}

}  // namespace
}  // namespace qd
