// The records of finished batch cubes: what a worker rank receives and sends back, and the
// partial file a stopped run leaves for --resume.
#include "cli/BatchRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/BatchRun.h"
#include "list/CubeList.h"
#include "list/ManeuverFiles.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"
#include "support/TestDir.h"

namespace qd::cli {
namespace {

namespace fs = std::filesystem;

class BatchRecordsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshTestDir("quadrelle-batch-records");
    job.options.stopAt = 20;
    for (const char* line : {"R U F D (4f)", "L2 B' U", "F R' D2 B"})
      list.AddCube(ListEntry(line), false, false, false, 0, false);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path write(const std::string& text) {
    std::ofstream(dir / "in.partial", std::ios::binary) << text;
    return dir / "in.partial";
  }
  std::string header() const { return partialHeader(job) + "\n"; }

  fs::path dir;
  BatchJob job;
  HeadlessMainLoop loop;
  ScriptedUi ui;
  CubeList list{ui, loop};
};

TEST_F(BatchRecordsTest, AnEntryMessageCarriesTheCubeItsCentreTwistsAndItsTexts) {
  ListEntry e(list.entry(0));
  e.name = "tab\there, a backslash \\ and\r\na line end";
  e.centerTwistMode = 1;
  e.centerTwists = {1, 0, 3, 2, 0, 1};
  e.optimalManeuver = "Status: searching depth 9";
  e.optimalLength = 12;
  e.optimal = true;
  int index = -1;
  const ListEntry back = entryFromMessage(entryMessage(7, e), index);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(back.facelets, e.facelets);
  EXPECT_EQ(back.centerTwists, e.centerTwists);
  EXPECT_EQ(back.centerTwistMode, 1);
  EXPECT_EQ(back.name, e.name);
  EXPECT_EQ(back.solverManeuver, e.solverManeuver);
  EXPECT_EQ(back.optimalManeuver, e.optimalManeuver);
  EXPECT_EQ(back.twoPhaseLength, e.twoPhaseLength);
  EXPECT_EQ(back.optimalLength, 12);
  EXPECT_TRUE(back.optimal);

  for (const std::string& bad : std::vector<std::string>{"", "7", entryMessage(7, e).substr(0, 40),
                                                         "x" + entryMessage(7, e)})
    EXPECT_THROW(entryFromMessage(bad, index), std::runtime_error) << bad;
}

TEST_F(BatchRecordsTest, AResultRecordGivesTheEntryTheManeuversFound) {
  ListEntry solved(list.entry(1));
  solved.solverManeuver = "U' B L2  (3f)";
  solved.twoPhaseLength = 3;
  solved.optimalManeuver = "U' B L2  (3f*)";
  solved.optimalLength = 3;
  const BatchResult r = parseResultRecord(resultRecord(1, solved));
  EXPECT_EQ(r.index, 1);
  EXPECT_EQ(r.cube, cubeKey(list.entry(1)));
  ListEntry target(list.entry(1));
  applyResult(r, target);
  EXPECT_EQ(maneuverFileLine(target), maneuverFileLine(solved));
  EXPECT_EQ(target.twoPhaseLength, 3);
  EXPECT_TRUE(isProvenOptimal(target));
}

TEST_F(BatchRecordsTest, TheCubeKeyTellsCentreTwistsApart) {
  ListEntry twisted(list.entry(0));
  twisted.centerTwistMode = 1;
  twisted.centerTwists = {2, 0, 0, 0, 0, 0};
  EXPECT_NE(cubeKey(twisted), cubeKey(list.entry(0)));
  EXPECT_NE(cubeKey(list.entry(1)), cubeKey(list.entry(0)));
}

TEST_F(BatchRecordsTest, AResumeFileGivesItsRecordsByIndex) {
  // The last line lost its end when the run was killed while writing it: it is solved again.
  const std::string half = resultRecord(1, list.entry(1));
  const auto results =
      readResumeFile(write(header() + resultRecord(2, list.entry(2)) +
                           resultRecord(0, list.entry(0)) + half.substr(0, half.size() - 5)),
                     partialHeader(job), list);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results.at(0).cube, cubeKey(list.entry(0)));
  EXPECT_EQ(results.at(2).cube, cubeKey(list.entry(2)));
  EXPECT_TRUE(readResumeFile(write(header()), partialHeader(job), list).empty());
}

TEST_F(BatchRecordsTest, AResumeFileThatDoesNotFitTheListIsRefused) {
  const std::string r0 = resultRecord(0, list.entry(0));
  BatchJob optimalJob;
  optimalJob.optimal = true;
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"empty", "", "no file of finished cubes"},
      {"a maneuver file", "R U F\r\n", "no file of finished cubes"},
      {"other options", partialHeader(optimalJob) + "\n" + r0, "a batch with other options"},
      {"other stop length", "quadrelle batch: finished cubes, --stop-at 19\n",
       "a batch with other options"},
      {"no record", header() + r0 + "R U F\n", "line 3: it is no record"},
      {"bad length", header() + "0\tx\t40\t30\t0\tR\tS\n", "line 2: it is no record"},
      {"bad escape", header() + "0\tx\\q\t20\t30\t0\tR\tS\n", "line 2: it is no record"},
      {"outside the list", header() + resultRecord(3, list.entry(0)),
       "cube 4 is not in the list, which has 3 cubes"},
      {"another cube", header() + resultRecord(1, list.entry(0)),
       "line 2: cube 2 is another cube than the list's cube 2"},
      {"twice", header() + r0 + r0, "line 3: cube 1 is there twice"},
  };
  for (const auto& c : cases) {
    try {
      readResumeFile(write(c.text), partialHeader(job), list);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ResumeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace qd::cli
