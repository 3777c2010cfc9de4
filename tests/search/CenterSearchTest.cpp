// Cubes whose centre twists count, solved by the two-phase search (every mode) and the optimal
// search: the solutions, replayed on a cube that tracks its centres, bring the centres home
// too. These need "phase1CntPF.prun" (430 MB, made by `quadrelle tables --center`) in the data
// folder; the test tables of a normal run do not have it, and the tests then skip.
#include <gtest/gtest.h>

#include <filesystem>

#include "cube/Notation.h"
#include "platform/HeadlessMainLoop.h"
#include "search/OptSearch.h"
#include "search/Search.h"
#include "search/SearchSetup.h"
#include "search/TwoPhaseSolver.h"
#include "settings/Options.h"
#include "support/TableSetup.h"
#include "tables/CenterTables.h"

namespace qd {
namespace {

using test::applyManeuver;
using test::moveCount;

// Loads the centre-twist tables when the data folder has the big one; false otherwise.
bool centerTablesLoaded() {
  test::ensureSearchTables();
  if (centerTwistTablesReady()) return true;
  if (!std::filesystem::exists(test::testDataDir() / kPhase1CntPFFile)) return false;
  NullProgress progress;
  TableContext ctx{test::testDataDir(), progress};
  if (!loadPhase1CntPFFile(ctx)) return false;
  buildSliceCenterTwistDist(progress);
  return true;
}

#define REQUIRE_CENTER_TABLES()                                                           \
  if (!centerTablesLoaded())                                                              \
  GTEST_SKIP() << "needs phase1CntPF.prun in the data folder (quadrelle tables --center " \
                  "--data-dir DIR, then QUADRELLE_DATA_DIR=DIR)"

ListEntry centerCube(const char* text) {
  const CubeInput in = readCenterTwistedCubeInput(text);
  if (!in.cube) throw std::runtime_error(std::string(text) + ": " + in.fault);
  return ListEntry(*in.cube);
}

// Whether the moves bring corners, edges and centre twists of the entry home.
bool solvesWithCentres(const ListEntry& entry, const std::string& maneuver) {
  const CubiCube c = applyManeuver(CubiCube(entry), maneuver);
  const CubiCube home;
  return c.corners == home.corners && c.edges == home.edges && c.getCenterTwist() == 0;
}

const char* const kCubes[] = {
    "U",
    "R2 | U0 R0 F0 D0 L0 B0",
    "R U | U1 R1 F0 D0 L0 B2",
    "F2 | U0 R0 F1 D0 L0 B1",
    "R U R' U' | U2 R0 F0 D2 L0 B0",
    "D' R2 F L' B U2 | U3 R2 F1 D0 L0 B0",
    "R U F' L2 D B' R2 U' F D2 L B2",
};

TEST(CenterSearch, TwoPhaseSolutionsBringTheCentresHomeInEveryMode) {
  REQUIRE_CENTER_TABLES();
  HeadlessMainLoop loop;
  Options options;
  options.stopAt = 22;
  TwoPhaseSolver solver(loop, options);
  for (const TwoPhaseMode mode :
       {TwoPhaseMode::kClassic, TwoPhaseMode::kTriple, TwoPhaseMode::kFast}) {
    for (const char* text : kCubes) {
      ListEntry entry = centerCube(text);
      const TwoPhaseOutcome r = solver.solve(entry, mode);
      ASSERT_LE(r.length, 30) << text;
      EXPECT_EQ(moveCount(r.maneuver), r.length) << text << ": " << r.maneuver;
      EXPECT_TRUE(solvesWithCentres(entry, r.maneuver))
          << text << " (mode " << static_cast<int>(mode) << "): " << r.maneuver;
    }
  }
}

TEST(CenterSearch, OptimalSolutionsBringTheCentresHomeAndAreNoLongerThanTwoPhase) {
  REQUIRE_CENTER_TABLES();
  HeadlessMainLoop loop;
  Options options;
  TwoPhaseSolver solver(loop, options);
  struct Case {
    const char* text;
    int optimal;  // -1: only checked against the two-phase length
  } cases[] = {
      {"R U", 2}, {"U", 1}, {"R2 | U0 R0 F0 D0 L0 B0", -1}, {"R U | U1 R1 F0 D0 L0 B2", -1}};
  for (const Case& c : cases) {
    ListEntry entry = centerCube(c.text);
    OptimalSearch search(entry, loop, options);
    entry.running = true;
    search.StartOrResume();
    loop.runUntil([&] { return !entry.running; });
    ASSERT_TRUE(search.lastResult.solved()) << c.text;
    EXPECT_TRUE(solvesWithCentres(entry, entry.optimalManeuver))
        << c.text << ": " << entry.optimalManeuver;
    if (c.optimal >= 0) EXPECT_EQ(entry.optimalLength, c.optimal) << c.text;
    ListEntry again = centerCube(c.text);
    EXPECT_LE(entry.optimalLength, solver.solve(again, TwoPhaseMode::kTriple).length) << c.text;
  }
}

// The same cube without its centres counting is solved shorter or as short: the centres only
// add to what must be solved.
TEST(CenterSearch, CountingTheCentresNeverShortensTheOptimum) {
  REQUIRE_CENTER_TABLES();
  HeadlessMainLoop loop;
  Options options;
  for (const char* text : {"R2 | U0 R0 F0 D0 L0 B0", "U R | U0 R0 F0 D0 L0 B0"}) {
    ListEntry twisted = centerCube(text);
    ListEntry plain = twisted;
    plain.centerTwistMode = 0;
    int lengths[2];
    for (ListEntry* e : {&twisted, &plain}) {
      OptimalSearch search(*e, loop, options);
      e->running = true;
      search.StartOrResume();
      loop.runUntil([&] { return !e->running; });
      ASSERT_TRUE(search.lastResult.solved()) << text;
      lengths[e == &plain] = e->optimalLength;
    }
    EXPECT_GT(lengths[0], lengths[1]) << text;
  }
}

TEST(CenterSearch, WithoutTheTableACentreTwistedCubeIsRefusedClearly) {
  test::ensureSearchTables();
  const bool had = centerTwistTablesReady();
  freeCenterTwistTables();
  HeadlessMainLoop loop;
  Options options;
  CubiCube cube = applyManeuver(CubiCube(), "R U");
  cube.centerTwistMode = 1;
  const CoordCube coord(cube);
  try {
    IDA search(coord, loop, options);
    ADD_FAILURE() << "a centre-twisted cube was taken without the table";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("phase1CntPF.prun"), std::string::npos) << e.what();
  }
  if (had) EXPECT_TRUE(centerTablesLoaded());
}

}  // namespace
}  // namespace qd
