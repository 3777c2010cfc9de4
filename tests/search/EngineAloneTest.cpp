// The engine's target on its own (no workbench linked): a two-phase and an optimal solve by
// plain calls, with only the cube model, the tables and the searches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "cube/CubiCube.h"
#include "cube/FaceCube.h"
#include "platform/ProgressSink.h"
#include "search/OptimalEngine.h"
#include "search/SolutionCheck.h"
#include "search/TwoPhaseEngine.h"
#include "support/CubeSetup.h"
#include "tables/StandardTables.h"

namespace qd {
namespace {

TEST(EngineAlone, SolvesByPlainCalls) {
  test::ensureCubeTables();
  const char* dir = std::getenv("QUADRELLE_DATA_DIR");
  ASSERT_TRUE(dir && *dir);
  NullProgress progress;
  TableContext ctx{dir, progress};
  loadStandardTables(ctx);
  CubiCube cube;
  for (const int f : {0, 1, 2, 3, 4}) cube.move(f);
  FaceletCube facelets;
  facelets.fromCubieCube(cube);
  TwoPhaseEngine twoPhase;
  const TwoPhaseResult r = twoPhase.solve(facelets, {});
  EXPECT_TRUE(r.found());
  EXPECT_TRUE(maneuverSolves(facelets, r.maneuver)) << r.maneuver;
  OptimalEngine optimal;
  const OptimalResult o = optimal.solve(facelets, {});
  EXPECT_TRUE(o.solved);
  EXPECT_EQ(o.length, 5);
  EXPECT_TRUE(maneuverSolves(facelets, o.maneuver)) << o.maneuver;
}

}  // namespace
}  // namespace qd
