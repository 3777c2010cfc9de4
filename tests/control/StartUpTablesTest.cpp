// A user who declined the first-run question, or whose tables failed, is told why the searches
// are off and can create the tables later from the Options menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "control/MainControl.h"
#include "cube/CubeDefs.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ProgressSink.h"
#include "platform/ScriptedUi.h"
#include "support/CubeSetup.h"
#include "support/TestDir.h"
#include "tables/StandardTables.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

class StartUpTablesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureCubeTables(); }
  void SetUp() override { root = test::freshTestDir("qd-startup"); }
  void TearDown() override {
    control.reset();
    fs::remove_all(root);
  }
  // A first run (no table files) whose question is answered `answer`; the quit question that
  // follows a No is answered No, so the window stays.
  MainControl& firstRun(MsgAnswer answer) {
    MainControlSetup setup{root / "data", root / "config", {}};
    setup.startUpHooks.freeSpace = [this](const fs::path&) { return freeBytes; };
    setup.startUpHooks.loadTables = [this](const fs::path&, ProgressSink&) {
      ++tableLoads;
      if (failLoad) throw TableError("Cannot write \"phase1PF.prun\": No space left on device");
    };
    control = std::make_unique<MainControl>(ui, loop, progress, std::move(setup));
    ui.queueAnswer(answer);
    if (answer == MsgAnswer::No) ui.queueAnswer(MsgAnswer::No);
    loop.processPendingMessages();
    return *control;
  }

  fs::path root;
  HeadlessMainLoop loop;
  ScriptedUi ui;
  NullProgress progress;
  std::uintmax_t freeBytes = 1'000'000'000;
  int tableLoads = 0;
  bool failLoad = false;
  std::unique_ptr<MainControl> control;
};

TEST_F(StartUpTablesTest, DecliningSaysWhySearchesAreOffAndTheTablesCanBeCreatedLater) {
  MainControl& c = firstRun(MsgAnswer::No);
  ASSERT_FALSE(c.closed);
  EXPECT_EQ(c.startUp.state, TablesState::Declined);
  EXPECT_TRUE(c.startUp.createTablesEnabled());
  EXPECT_NE(c.startUp.statusText().find("Create Tables..."), std::string::npos);
  EXPECT_NE(c.startUp.statusText().find("disabled"), std::string::npos);

  ui.clearCalls();
  c.startUp.CreateTables();
  EXPECT_EQ(tableLoads, 1);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(c.startUp.state, TablesState::Ready);
  EXPECT_TRUE(c.startUp.commands.addAndSolve);
  EXPECT_FALSE(c.startUp.createTablesEnabled());
  EXPECT_EQ(c.startUp.statusText(), "");
  // Once the tables are there the command does nothing.
  c.startUp.CreateTables();
  EXPECT_EQ(tableLoads, 1);
}

TEST_F(StartUpTablesTest, AFailedCreationNamesTheCauseAndCanBeRetried) {
  failLoad = true;
  MainControl& c = firstRun(MsgAnswer::Yes);
  EXPECT_EQ(c.startUp.state, TablesState::Failed);
  // The error box points to the way out as well.
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_NE(ui.messages()[1].find("\"Create Tables...\" in the Options menu"), std::string::npos);
  EXPECT_NE(c.startUp.statusText().find("No space left on device. Choose \"Create Tables...\""),
            std::string::npos);
  failLoad = false;
  c.startUp.CreateTables();
  EXPECT_EQ(tableLoads, 2);
  EXPECT_EQ(c.startUp.state, TablesState::Ready);
}

TEST_F(StartUpTablesTest, CreatingOnAFullDiskIsRefusedWithAMessageAndLeavesTheProgramOpen) {
  MainControl& c = firstRun(MsgAnswer::No);
  freeBytes = 1000;
  ui.clearCalls();
  c.startUp.CreateTables();
  EXPECT_EQ(tableLoads, 0);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_NE(ui.messages()[0].find("The tables cannot be created."), std::string::npos);
  EXPECT_FALSE(c.closed);
  EXPECT_EQ(c.startUp.state, TablesState::Declined);
}

}  // namespace
}  // namespace qd
