// `quadrelle batch` end to end, with the real tables.
#include "cli/BatchCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "cli/BatchRecords.h"
#include "cli/BuiltinCommands.h"
#include "cli/Cli.h"
#include "cli/mpi/MpiLaunch.h"
#include "cube/CubeDefs.h"
#include "cube/CubiCube.h"
#include "list/CubeList.h"
#include "list/ManeuverFiles.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"
#include "search/SolutionCheck.h"
#include "support/CubeSetup.h"
#include "support/TableSetup.h"
#include "support/TestDir.h"

namespace qd::cli {
namespace {

namespace fs = std::filesystem;

// A random cube as a facelet line of the maneuver files.
std::string randomFaceletLine(unsigned seed) {
  // mt19937 yields the same sequence for a given seed on every platform, so a failing cube can be
  // made again from its number.
  std::mt19937 rng(seed);
  ListEntry c;
  c.fromCubieCube(test::randomCube(rng));
  return faceletLine(c.facelets);
}

// Runs the command inside the test process, on files in a fresh directory. run() stores the error
// text in `err` and each call replaces it, so a message has to be checked before the next run.
class BatchCommandTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::ensureCubeTables();
    test::ensureStandardTables();
  }
  void SetUp() override {
    dir = test::freshTestDir("quadrelle-batch");
    // The registry is a member and gtest builds a new fixture for each test, so the command is
    // added once to an empty registry.
    registry.add(batchCommand());
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path write(const std::string& name, const std::string& text) {
    // Binary mode keeps the line ends as given. The temporary stream is closed at the end of this
    // statement, so the file is complete when its path is returned.
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
  // Puts the command name in front of the arguments and returns the exit code. Standard output is
  // dropped here; a test that needs it calls runBatch or runCli itself.
  int run(std::vector<std::string> args) {
    std::ostringstream out, errStream;
    args.insert(args.begin(), "batch");
    const int code = runCli(args, registry, out, errStream);
    err = errStream.str();
    return code;
  }
  // The file read back as the program reads it.
  std::vector<ListEntry> load(const fs::path& file) {
    HeadlessMainLoop loop;
    ScriptedUi ui;
    CubeList list(ui, loop);
    loadManeuverFile(list, file);
    std::vector<ListEntry> out;
    // The entries are copied out because the list ends with this function.
    for (int i = 0; i < list.count(); ++i) out.push_back(list.entry(i));
    return out;
  }

  fs::path dir;
  CommandRegistry registry;
  std::string err;
};

TEST_F(BatchCommandTest, SolvesEveryCubeAndSavesTheList) {
  // Facelet lines and maneuvers are mixed, so both input forms go through one run.
  const std::vector<std::string> lines = {
      randomFaceletLine(11),
      "R U F' L2 D B' R2 U' F L' D2 B R' U2 F' L D' B2 R U F2 L' D B' R  //long",
      randomFaceletLine(12),
      "R U2 F'  //short",  // already within the stop length
      randomFaceletLine(13),
  };
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  const fs::path in = write("in.txt", text);
  const fs::path out = dir / "out.txt";
  ASSERT_EQ(run({in.string(), "-o", out.string(), "--stop-at", "20", "--threads", "2"}), ExitOk)
      << err;
  EXPECT_NE(err.find("5 of 5 cubes solved"), std::string::npos) << err;

  const std::vector<ListEntry> before = load(in);
  const std::vector<ListEntry> after = load(out);
  ASSERT_EQ(after.size(), before.size());
  // Comparing by index also checks the order: with two threads the cubes may finish in any order,
  // but they must be saved in that of the input.
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].facelets, before[i].facelets) << "cube " << i + 1;
    EXPECT_LE(after[i].twoPhaseLength, 20) << "cube " << i + 1;
    EXPECT_EQ(after[i].name, before[i].name);
  }
}

TEST_F(BatchCommandTest, ACubeThatIsNoRealPositionIsLeftOutAndTheOthersAreSolved) {
  std::string bad = randomFaceletLine(21);
  std::swap(bad[0], bad[1]);  // flips the UR edge
  const fs::path in = write("in.txt", randomFaceletLine(22) + "\n" + bad + "\n");
  const fs::path out = dir / "out.txt";
  // One impossible cube is enough for ExitUsage, although the other is solved and the file is
  // written.
  EXPECT_EQ(run({in.string(), "-o", out.string(), "--threads", "1"}), ExitUsage) << err;
  EXPECT_NE(err.find("cube 2 (line 2) is left out"), std::string::npos) << err;
  const std::vector<ListEntry> after = load(out);
  // Left out means not solved: the bad cube still has its place in the output, so the entries keep
  // matching the input lines.
  ASSERT_EQ(after.size(), 2u);
  EXPECT_LE(after[0].twoPhaseLength, 20);
  EXPECT_EQ(after[1].twoPhaseLength, 31);  // kept as it came
}

TEST_F(BatchCommandTest, AThreadThatIsNotTheBatchsDoesNotHoldUpOneThreadRuns) {
  // A thread of the process that is no search of the batch, as a sanitizer or a library
  // starts one: it used to fill `--threads 1` for ever, with nothing running.
  std::mutex mutex;
  std::condition_variable released;
  bool done = false;
  std::thread other([&] {
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return done; });
  });
  const fs::path in = write("in.txt", randomFaceletLine(51) + "\n" + randomFaceletLine(52) + "\n");
  const fs::path out = dir / "out.txt";
  std::ostringstream outText, errText;
  const ParsedArgs args =
      parseArgs(batchCommand().options, {in.string(), "-o", out.string(), "--threads", "1"});
  CommandContext ctx{args, outText, errText};
  // Two cubes take well under a second each; the guard only ends a run that waits for ever.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  const int code = runBatch(ctx, [&] { return std::chrono::steady_clock::now() > guard; });
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  released.notify_all();
  other.join();
  EXPECT_EQ(code, ExitOk) << errText.str();
  const std::vector<ListEntry> after = load(out);
  ASSERT_EQ(after.size(), 2u);
  for (const ListEntry& e : after) EXPECT_LE(e.twoPhaseLength, 20);
}

TEST_F(BatchCommandTest, LinesWithoutACubeAreReportedAndSolvedAsTheSolvedCube) {
  const fs::path in = write("in.txt", "R U\nhello world\n\n)))(((\n");
  const fs::path out = dir / "out.txt";
  EXPECT_EQ(run({in.string(), "-o", out.string(), "--threads", "1"}), ExitOk) << err;
  EXPECT_NE(err.find("quadrelle batch: " + in.string() +
                     ": 2 lines held no cube and were read as the solved cube: lines 2, 4\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(load(out).size(), 4u);
}

TEST_F(BatchCommandTest, AnInterruptedRunStillSavesEveryCube) {
  const fs::path in = write("in.txt", randomFaceletLine(31) + "\n" + randomFaceletLine(32) + "\n");
  const fs::path out = dir / "out.txt";
  std::ostringstream outText, errText;
  // The arguments are parsed here because runBatch takes the stop condition as a parameter, which
  // run() has no way to pass.
  const ParsedArgs args = parseArgs(batchCommand().options, {in.string(), "-o", out.string()});
  CommandContext ctx{args, outText, errText};
  // The condition holds from the first time it is asked, so the run is stopped at its earliest
  // point; both cubes must still reach the file.
  EXPECT_EQ(runBatch(ctx, [] { return true; }), ExitFailure);
  EXPECT_NE(errText.str().find("interrupted"), std::string::npos) << errText.str();
  EXPECT_EQ(load(out).size(), 2u);
}

TEST_F(BatchCommandTest, SigtermStopsTheRunAndSavesLikeCtrlC) {
  // Random cubes take the optimal solver far longer than the signal takes to arrive.
  const fs::path in = write("in.txt", randomFaceletLine(41) + "\n" + randomFaceletLine(42) + "\n");
  const fs::path out = dir / "out.txt";
  // The signal is sent once the command has taken it over, as `kill` would find it.
  std::thread killer([] {
    while (true) {
      struct sigaction now {};
      // With a null new action, sigaction only reads the current handler. Sending the signal while
      // that is still SIG_DFL would end the whole test process.
      sigaction(SIGTERM, nullptr, &now);
      if (now.sa_handler != SIG_DFL) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(::getpid(), SIGTERM);
  });
  // This thread is inside the command when the signal arrives, and run() returns only after the
  // list has been saved.
  const int code = run({in.string(), "-o", out.string(), "--optimal", "--threads", "2"});
  killer.join();
  EXPECT_EQ(code, ExitFailure) << err;
  EXPECT_NE(err.find("interrupted; the maneuvers found so far are saved"), std::string::npos)
      << err;
  EXPECT_EQ(load(out).size(), 2u);
}

TEST_F(BatchCommandTest, DashWritesTheListToStandardOutput) {
  // The tests share their working folder: a "-" left there by an earlier faulty run would
  // fail every later run.
  fs::remove("-");
  const fs::path in = write("in.txt", "R U2 F'  //short\n");
  std::ostringstream outText, errText;
  const ParsedArgs args = parseArgs(batchCommand().options, {in.string(), "-o", "-"});
  CommandContext ctx{args, outText, errText};
  ASSERT_EQ(runBatch(ctx, [] { return false; }), ExitOk) << errText.str();
  EXPECT_EQ(outText.str(), "R U2 F'    //short\r\n");
  EXPECT_NE(errText.str().find("saved to standard output"), std::string::npos) << errText.str();
  EXPECT_FALSE(fs::exists("-"));
}

TEST_F(BatchCommandTest, TheOptimalSolverProvesEveryLength) {
  const fs::path in = write("in.txt", "R2 U F' L D2\nF U' R2 B D L' U2\n");
  const fs::path out = dir / "out.txt";
  ASSERT_EQ(run({in.string(), "-o", out.string(), "--optimal", "--threads", "2"}), ExitOk) << err;
  const std::vector<ListEntry> after = load(out);
  ASSERT_EQ(after.size(), 2u);
  // The asterisk in the length note, as in "(5f*)", is what marks a length as proven.
  for (const ListEntry& e : after) EXPECT_TRUE(e.optimalManeuver.ends_with("f*)"));
  EXPECT_EQ(after[0].facelets, ListEntry("R2 U F' L D2").facelets);
  // A stop length is refused together with --optimal.
  EXPECT_EQ(run({in.string(), "-o", out.string(), "--optimal", "--stop-at", "20"}), ExitUsage);
}

TEST_F(BatchCommandTest, OptimalSearchesMaySplitOverSeveralThreadsEach) {
  const fs::path in = write("in.txt", "R2 U F' L D2\nF U' R2 B D L' U2\n");
  const fs::path out = dir / "out.txt";
  ASSERT_EQ(run({in.string(), "-o", out.string(), "--optimal", "--search-threads", "1"}), ExitOk)
      << err;
  // Read now, because the next run writes to the same file.
  const std::vector<ListEntry> one = load(out);
  ASSERT_EQ(run({in.string(), "-o", out.string(), "--optimal", "--search-threads", "2"}), ExitOk)
      << err;
  const std::vector<ListEntry> two = load(out);
  ASSERT_EQ(one.size(), 2u);
  ASSERT_EQ(two.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const std::string& m = two[i].optimalManeuver;
    EXPECT_TRUE(m.ends_with("f*)")) << m;
    // Several maneuvers may share the shortest length, and two threads may find another one first.
    // So only the part from the bracket on is compared, "(5f*)" with "(5f*)", and the maneuver
    // itself is checked by applying it to the cube.
    EXPECT_EQ(m.substr(m.find('(')),
              one[i].optimalManeuver.substr(one[i].optimalManeuver.find('(')));
    EXPECT_TRUE(maneuverSolves(two[i].facelets, m)) << m;
  }
  // Zero and 65 lie outside the accepted range and "x" is no number. The message has to name the
  // option, so that the user knows which value was refused.
  for (const char* bad : {"0", "x", "65"}) {
    EXPECT_EQ(
        run({in.string(), "-o", (dir / "o.txt").string(), "--optimal", "--search-threads", bad}),
        ExitUsage)
        << bad;
    EXPECT_NE(err.find("--search-threads"), std::string::npos) << err;
  }
  // The two-phase solver has no such threads.
  EXPECT_EQ(run({in.string(), "-o", (dir / "o.txt").string(), "--search-threads", "2"}), ExitUsage);
  // Holds for all the refused runs above, since they share this output name.
  EXPECT_FALSE(fs::exists(dir / "o.txt"));
}

// Damaged tables make the searches return maneuvers that do not solve their cubes: none is
// stored or saved, the run fails and says what to do.
TEST_F(BatchCommandTest, AManeuverThatDoesNotSolveIsNeverSavedAsAResult) {
  const fs::path in = write(
      "in.txt", "R U R' U' D2 F L' B2 R2 D' F' U L2 B D2 R' F2 U'\n" + randomFaceletLine(5) + "\n");
  const fs::path out = dir / "out.txt";
  {
    // The block limits the life of the damaged table to this one run, so it is gone before the
    // saved file is read back.
    const test::ZeroFilledTable damaged(phase2P);
    EXPECT_EQ(run({in.string(), "-o", out.string()}), ExitFailure) << err;
  }
  EXPECT_NE(err.find("the tables may be damaged; delete them to rebuild"), std::string::npos)
      << err;
  // The summary must not claim full success.
  EXPECT_EQ(err.find("2 of 2 cubes solved"), std::string::npos) << err;
  // Both outcomes are accepted, a file or none. If there is one, each cube has either no maneuver
  // or one that solves it.
  if (fs::exists(out)) {
    for (const ListEntry& e : load(out)) {
      const std::string& m = e.solverManeuver;
      EXPECT_TRUE(m.empty() || maneuverSolves(e.facelets, m)) << m;
    }
  }
}

TEST_F(BatchCommandTest, BadUsageAndMissingFilesAreReported) {
  const fs::path in = write("in.txt", "R U\n");
  // Without -o there is nowhere to save, and the message shows the missing option.
  EXPECT_EQ(run({in.string()}), ExitUsage);
  EXPECT_NE(err.find("-o OUT.txt"), std::string::npos) << err;
  EXPECT_EQ(run({(dir / "missing.txt").string(), "-o", (dir / "o.txt").string()}), ExitFailure);
  EXPECT_NE(err.find("missing.txt"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "o.txt"));
  // An empty input file is a usage error, while a missing one is a failure; the two exit codes
  // differ.
  EXPECT_EQ(run({write("empty.txt", "").string(), "-o", (dir / "o.txt").string()}), ExitUsage);
  EXPECT_NE(err.find("holds no cubes"), std::string::npos) << err;
  EXPECT_EQ(run({in.string(), "-o", (dir / "o.txt").string(), "--threads", "0"}), ExitUsage);
  // --classic excludes --triple, and the next check shows that it does not go with --optimal
  // either.
  EXPECT_EQ(run({in.string(), "-o", (dir / "o.txt").string(), "--classic", "--triple"}), ExitUsage);
  EXPECT_EQ(run({in.string(), "-o", (dir / "o.txt").string(), "--optimal", "--classic"}),
            ExitUsage);
  EXPECT_FALSE(fs::exists(dir / "o.txt"));

  // A line too long: said once, in the command line's words, and nothing is written.
  const fs::path longLine =
      write("long.txt", "R\n" + std::string(kMaxManeuverLineLength + 1, 'x') + "\n");
  // The second line is one character over the limit. The first line is good, but it is not solved
  // on its own: the whole input is refused.
  EXPECT_EQ(run({longLine.string(), "-o", (dir / "o.txt").string()}), ExitUsage);
  // The full text is compared, so a second message would fail the test. The input is built from
  // kMaxManeuverLineLength while the text spells out 65536, so the two have to agree.
  EXPECT_EQ(err, "quadrelle batch: " + longLine.string() +
                     ": Line 2 is longer than 65536 characters. Nothing was solved or written.\n");
  EXPECT_FALSE(fs::exists(dir / "o.txt"));
}

// OUT.txt is a maneuver file in every case: --notation quadrelle writes it as without the
// option, wca is refused before anything is solved or written, also for standard output.
TEST_F(BatchCommandTest, NotationWcaIsRefusedAndTheFileKeepsTheProgramsForm) {
  const fs::path in = write("in.txt", "R U2 F'  //short\nF U' R2 B D L' U2\n");
  ASSERT_EQ(run({in.string(), "-o", (dir / "plain.txt").string(), "--threads", "1"}), ExitOk)
      << err;
  ASSERT_EQ(run({in.string(), "-o", (dir / "named.txt").string(), "--threads", "1", "--notation",
                 "quadrelle"}),
            ExitOk)
      << err;
  const auto bytes = [](const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  EXPECT_EQ(bytes(dir / "named.txt"), bytes(dir / "plain.txt"));
  EXPECT_NE(bytes(dir / "named.txt").find("R U2 F'"), std::string::npos);

  const struct {
    std::vector<std::string> args;
    std::string said;
  } refused[] = {
      {{"-o", (dir / "o.txt").string(), "--notation", "wca"},
       "use `quadrelle solve --notation wca - < " + in.string() + "`"},
      {{"-o", (dir / "o.txt").string(), "--notation=wca", "--optimal"}, "maneuver file"},
      {{"-o", "-", "--notation", "wca"}, "in the program's own notation"},
      {{"-o", (dir / "o.txt").string(), "--notation", "cubers"},
       "the notations are quadrelle and wca"},
  };
  for (const auto& c : refused) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), in.string());
    std::ostringstream out, errStream;
    args.insert(args.begin(), "batch");
    EXPECT_EQ(runCli(args, registry, out, errStream), ExitUsage) << args.back();
    EXPECT_NE(errStream.str().find(c.said), std::string::npos) << errStream.str();
    EXPECT_EQ(errStream.str().find("Solving"), std::string::npos) << errStream.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(fs::exists(dir / "o.txt"));
  }
  std::ostringstream help, helpErr;
  EXPECT_EQ(runCli({"batch", "--help"}, registry, help, helpErr), ExitOk);
  EXPECT_NE(help.str().find("--notation NAME"), std::string::npos) << help.str();
  EXPECT_NE(help.str().find("wca is refused"), std::string::npos) << help.str();
}

// --huge without "bigPF.prun": a clear error that names the command making it, exit 1, and no
// output file; without --optimal it is a usage error.
TEST_F(BatchCommandTest, HugeWithoutTheTableNamesTheCommandThatMakesIt) {
  // One of the cases runs the `optimal` command, which SetUp does not register.
  registry.add(optimalCommand());
  const fs::path in = write("in.txt", "R U F  //three\n");
  const fs::path out = dir / "out.txt";
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{in.string(), "-o", out.string(), "--optimal", "--huge", "--data-dir", dir.string()},
       ExitFailure,
       "quadrelle tables --huge"},
      {{"optimal", "--huge", "--data-dir", dir.string(), "R U F"},
       ExitFailure,
       "quadrelle tables --huge"},
      {{in.string(), "-o", out.string(), "--huge", "--data-dir", dir.string()},
       ExitUsage,
       "--huge is for the optimal solver"},
  };
  // The data directory is the fresh test directory, so the big table is absent whatever tables
  // this machine has.
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // The batch cases start with the input path, because run() adds the command name. This case
    // brings its own name, so it goes straight to runCli and fills `err` by hand for the shared
    // check below.
    if (args[0] == "optimal") {
      std::ostringstream o, e;
      EXPECT_EQ(runCli(args, registry, o, e), c.code);
      err = e.str();
      // An error must leave standard output empty, so that a script reading it gets no half
      // result.
      EXPECT_EQ(o.str(), "");
    } else {
      EXPECT_EQ(run(args), c.code) << err;
    }
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(out));
  }
}

// The finished cubes of a stopped run (OUT.partial) are taken as they are, not solved again; the
// rest is solved, and OUT holds them all in IN's order.
TEST_F(BatchCommandTest, ResumeTakesTheFinishedCubesAndSolvesTheRest) {
  ListEntry scrambled("R U F D");
  const fs::path in =
      write("in.txt", faceletLine(scrambled.facelets) + "\n" + randomFaceletLine(41) + "\n" +
                          randomFaceletLine(42) + "\n");
  const fs::path out = dir / "out.txt";
  const std::vector<ListEntry> cubes = load(in);
  // A longer solution than the solver would find, so its line shows where it came from.
  ListEntry first = cubes[0];
  // L L' cancels out, and D' F' U' R' undoes R U F D. So this is a valid solution in 6 moves where
  // 4 would do.
  first.solverManeuver = "L L' D' F' U' R'  (6f)";
  first.twoPhaseLength = 6;
  const std::string header = "quadrelle batch: finished cubes, --stop-at 20\n";
  // Records count from 0, so this one is the first line of the input, which messages call cube 1.
  // The header names the same --stop-at value as the run below.
  const fs::path partial = write("out.txt.partial", header + resultRecord(0, first));

  ASSERT_EQ(run({in.string(), "-o", out.string(), "--stop-at", "20", "--resume", partial.string()}),
            ExitOk)
      << err;
  EXPECT_NE(err.find("1 cube is taken from " + partial.string()), std::string::npos) << err;
  const std::vector<ListEntry> after = load(out);
  ASSERT_EQ(after.size(), 3u);
  // The file holds the maneuver that makes the cube, which is the solution reversed with each turn
  // inverted: L L' D' F' U' R' becomes R U F D L L'. The needless pair at the end proves that the
  // record was used.
  EXPECT_EQ(maneuverFileLine(after[0]), "R U F D L L'  (6f) ");
  // The second and third cubes had no record, so their lengths show that they were solved in this
  // run.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(after[i].facelets, cubes[i].facelets);
    EXPECT_LE(after[i].twoPhaseLength, 20);
  }
  // Everything is in OUT now.
  EXPECT_FALSE(fs::exists(partial));

  // A record whose maneuver does not solve its cube is caught like a solver's.
  first.solverManeuver = "R U";
  first.twoPhaseLength = 2;
  // The good result is removed first, so that the last check can tell that the second run wrote
  // nothing.
  fs::remove(out);
  write("bad.partial", header + resultRecord(0, first));
  EXPECT_EQ(run({in.string(), "-o", out.string(), "--stop-at", "20", "--resume",
                 (dir / "bad.partial").string()}),
            ExitFailure);
  EXPECT_NE(err.find("cube 1: "), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(out));
}

// A record whose maneuver does not solve its cube is a fault of the resume file, not of the
// tables: the message names the file and the line, and says what helps.
TEST_F(BatchCommandTest, ARecordThatDoesNotSolveItsCubeIsNamedByItsFileAndLine) {
  const fs::path in = write("in.txt", "R U F D\n" + randomFaceletLine(43) + "\n");
  const fs::path out = dir / "out.txt";
  const std::vector<ListEntry> cubes = load(in);
  ListEntry good = cubes[0];
  good.solverManeuver = "D' F' U' R'  (4f)";
  good.twoPhaseLength = 4;
  const std::string header = "quadrelle batch: finished cubes, --stop-at 20\n";
  struct Case {
    const char* what;
    ListEntry bad;
  } cases[] = {{"two-phase", cubes[1]}, {"optimal", cubes[1]}};
  cases[0].bad.solverManeuver = "R U  (2f)";
  cases[0].bad.twoPhaseLength = 2;
  cases[1].bad.optimalManeuver = "R U  (2f*)";
  cases[1].bad.optimalLength = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path partial =
        write("bad.partial", header + resultRecord(0, good) + resultRecord(1, c.bad));
    EXPECT_EQ(
        run({in.string(), "-o", out.string(), "--stop-at", "20", "--resume", partial.string()}),
        ExitFailure);
    EXPECT_NE(err.find(partial.string() + ": line 3: cube 2: "), std::string::npos) << err;
    EXPECT_NE(err.find("the maneuver \"R U  (2f"), std::string::npos) << err;
    EXPECT_NE(err.find("--resume"), std::string::npos) << err;
    EXPECT_EQ(err.find("tables"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(BatchCommandTest, AResumeFileThatDoesNotFitIsRefusedAndNothingIsWritten) {
  const fs::path in = write("in.txt", randomFaceletLine(51) + "\n");
  const fs::path out = dir / "out.txt";
  // The first file exists but is a maneuver list without the header of a partial file; the second
  // does not exist. Both get the same refusal.
  for (const std::string& resume : {in.string(), (dir / "missing").string()}) {
    EXPECT_EQ(run({in.string(), "-o", out.string(), "--resume", resume}), ExitUsage) << err;
    EXPECT_NE(err.find("Nothing was solved or written"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(out));
  }
  EXPECT_EQ(run({in.string(), "-o", out.string(), "--resume="}), ExitUsage) << err;
}

// Under an MPI launcher a build without MPI would have every rank solve the whole list and write
// the same OUT.
TEST_F(BatchCommandTest, SeveralRanksWithoutMpiAreRefused) {
  // A build with MPI spreads the batch over the ranks, so the refusal does not apply to it.
  if (mpiBuilt()) GTEST_SKIP() << "this build runs batches across MPI ranks (tests/cli/mpi)";
  const fs::path in = write("in.txt", "R U\n");
  const fs::path out = dir / "out.txt";
  // Open MPI sets this variable for each process it starts, so this one process looks like part of
  // a launch with three ranks.
  setenv("OMPI_COMM_WORLD_SIZE", "3", 1);
  const int code = run({in.string(), "-o", out.string()});
  // Removed before the checks, because the environment is shared with the tests that run later in
  // this process.
  unsetenv("OMPI_COMM_WORLD_SIZE");
  EXPECT_EQ(code, ExitUsage);
  EXPECT_NE(err.find("started as one of 3 MPI ranks, but this quadrelle was built without MPI"),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(out));
}

// The pool of solver objects saves the very files the window's autorun saved for the same
// cubes and options (kept in batch-golden), whatever the number of threads.
TEST_F(BatchCommandTest, SavesTheSameFilesAsTheAutorunDid) {
  const fs::path golden = QD_BATCH_GOLDEN_DIR;
  struct Case {
    const char* file;
    std::vector<std::string> options;
    const char* cubes = "cubes.txt";
  };
  const Case cases[] = {
      {"fast-20.txt", {}},
      {"classic-21.txt", {"--classic", "--stop-at", "21"}},
      {"triple-20.txt", {"--triple"}},
      {"optimal.txt", {"--optimal"}, "optimal-cubes.txt"},
      {"optimal.txt", {"--optimal", "--search-threads", "2"}, "optimal-cubes.txt"}};
  const auto bytes = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const Case& c : cases) {
    for (const char* threads : {"1", "3"}) {
      SCOPED_TRACE(std::string(c.file) + " on " + threads + " threads");
      const fs::path out = dir / c.file;
      std::vector<std::string> args = c.options;
      args.insert(args.end(), {"-t", threads, (golden / c.cubes).string(), "-o", out.string()});
      ASSERT_EQ(run(args), 0) << err;
      EXPECT_EQ(bytes(out), bytes(golden / c.file));
      fs::remove(out);
    }
  }
}

}  // namespace
}  // namespace qd::cli
