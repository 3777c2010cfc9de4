// `mpirun -n 3 quadrelle coset ...` as a user runs it, against the same command on one
// process: the same lines, the same refusals, bad input ending every rank, Ctrl-C.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TableSetup.h"
#include "support/TestDir.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Ran {
  int status = -1;  // exit status; -1 when killed
  bool timedOut = false;
  std::string err;
  std::string out;
};

// Runs argv in a process group of its own with stdout and stderr in files of `dir`; `watch`
// sees stderr so far every 50 ms and may signal the group (its id is given). Killed after
// `limit`.
Ran runProgram(const std::vector<std::string>& argv, const fs::path& dir,
               std::chrono::seconds limit,
               const std::function<void(pid_t group, const std::string& err)>& watch = {}) {
  const fs::path outFile = dir / "stdout.txt", errFile = dir / "stderr.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  Ran ran;
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ran.timedOut = true;
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    if (watch) watch(pid, readAll(errFile));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!ran.timedOut && WIFEXITED(status)) ran.status = WEXITSTATUS(status);
  ran.err = readAll(errFile);
  ran.out = readAll(outFile);
  return ran;
}

// The search's lines from its start line on, with the clock taken out (the start and end times
// and the running time). What comes before depends on the table folder: a run that builds the
// coset tables says "Loading...", one that waits for another test's program says so.
std::string searchLinesWithoutTimes(const std::string& text) {
  static const std::regex time("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
  static const std::regex hours("[0-9]+\\.[0-9]{4} hours");
  const size_t start = text.find("Search started ");
  const std::string search = start == std::string::npos ? text : text.substr(start);
  return std::regex_replace(std::regex_replace(search, time, "TIME"), hours, "H hours");
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class MpiCosetTest : public testing::Test {
 protected:
  void SetUp() override { dir = test::freshTestDir("quadrelle-mpi-coset"); }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> coset(const std::vector<std::string>& args) {
    std::vector<std::string> argv{QD_QUADRELLE_EXE, "coset"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.insert(argv.end(), {"--data-dir", test::testDataDir().string()});
    return argv;
  }
  // The same command under the launcher with three ranks, each reporting its exit status. The
  // launcher waits for every rank, even after one has failed, so a rank left hanging shows
  // (its own exit status is then 0).
  std::vector<std::string> onThreeRanks(const std::vector<std::string>& argv) {
    std::vector<std::string> all{QD_MPIRUN_TEST,
                                 "--mca",
                                 "orte_abort_on_non_zero_status",
                                 "0",
                                 "-n",
                                 "3",
                                 "/bin/sh",
                                 "-c",
                                 "\"$0\" \"$@\"; s=$?; echo \"rank exit $s\" >&2; exit $s"};
    all.insert(all.end(), argv.begin(), argv.end());
    return all;
  }

  fs::path dir;
};

TEST_F(MpiCosetTest, ThreeRanksWriteWhatOneProcessWrites) {
  struct Case {
    const char* cube;
    const char* depth;
  };
  // "U R2 D" has a symmetric coset: the first levels are reduced and the images marked.
  for (const Case& c : {Case{"R U F", "10"}, Case{"U R2 D", "9"}}) {
    SCOPED_TRACE(c.cube);
    const std::vector<std::string> args = coset({c.cube, "--max-depth", c.depth});
    const Ran one = runProgram(args, dir, std::chrono::seconds(300));
    ASSERT_EQ(one.status, 0) << one.err;
    const Ran three = runProgram(onThreeRanks(args), dir, std::chrono::seconds(300));
    ASSERT_FALSE(three.timedOut) << three.err;
    EXPECT_EQ(occurrences(three.err, "rank exit 0\n"), 3u) << three.err;
    std::string lines = three.err;
    for (size_t at; (at = lines.find("rank exit 0\n")) != std::string::npos;)
      lines.erase(at, std::string("rank exit 0\n").size());
    EXPECT_EQ(searchLinesWithoutTimes(lines), searchLinesWithoutTimes(one.err));
    EXPECT_NE(one.err.find(std::string(c.depth) + "f: "), std::string::npos) << one.err;
  }

  // A file of millions of cubes is refused alike, and nothing is written.
  const fs::path out = dir / "left.txt";
  const std::vector<std::string> args = coset({"R U F", "--max-depth", "5", "-o", out.string()});
  const Ran one = runProgram(args, dir, std::chrono::seconds(300));
  const Ran three = runProgram(onThreeRanks(args), dir, std::chrono::seconds(300));
  EXPECT_EQ(one.status, 1) << one.err;
  // Rank 0 writes the file; the others' search went well.
  EXPECT_EQ(occurrences(three.err, "rank exit 1\n"), 1u) << three.err;
  EXPECT_EQ(occurrences(three.err, "rank exit 0\n"), 2u) << three.err;
  const std::string refusal = "278691822 cubes are left after maneuvers of up to 5 moves";
  EXPECT_NE(one.err.find(refusal), std::string::npos) << one.err;
  EXPECT_EQ(occurrences(three.err, refusal), 1u) << three.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(MpiCosetTest, BadInputEndsEveryRankWithTheUsageCode) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
    size_t times;  // rank 0 judges the command's input; every rank its options
  };
  const std::vector<Case> cases{
      {{"R U X"}, "\"R U X\" is no cube", 1},
      {{"R U", "--max-depth", "20"}, "--max-depth is out of range", 1},
      {{"R U", "-o", ""}, "-o needs a file name", 1},
      {{"R U", "--no-such-option"}, "unknown option '--no-such-option'", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Ran three = runProgram(onThreeRanks(coset(c.args)), dir, std::chrono::seconds(120));
    ASSERT_FALSE(three.timedOut) << three.err;
    EXPECT_EQ(occurrences(three.err, "rank exit 2\n"), 3u) << three.err;
    EXPECT_EQ(occurrences(three.err, c.message), c.times) << three.err;
  }
}

TEST_F(MpiCosetTest, CtrlCStopsEveryRankAndShowsWhatWasReached) {
  const fs::path out = dir / "left.txt";
  std::vector<std::string> argv{QD_MPIRUN_TEST, "-n", "3"};
  for (const std::string& a : coset({"R U F", "-o", out.string()})) argv.push_back(a);
  bool sent = false;
  // Ctrl-C in a terminal reaches the launcher (the ranks have process groups of their own);
  // it passes it on as a termination request and kills the ranks a second later.
  const Ran three =
      runProgram(argv, dir, std::chrono::seconds(300), [&](pid_t launcher, const std::string& err) {
        if (!sent && err.find(" 8f:") != std::string::npos) {
          ::kill(launcher, SIGINT);
          sent = true;
        }
      });
  ASSERT_TRUE(sent) << three.err;
  ASSERT_FALSE(three.timedOut) << three.err;
  EXPECT_EQ(three.status, 1) << three.err;
  EXPECT_EQ(occurrences(three.err, "Search stopped "), 1u) << three.err;
  EXPECT_NE(three.err.find(" 8f:       1345    5.45\n"), std::string::npos) << three.err;
  EXPECT_NE(three.err.find("(íncomplete)\n\n"), std::string::npos) << three.err;
  EXPECT_NE(three.err.find(" Cubes left.\n"), std::string::npos) << three.err;
  EXPECT_EQ(three.err.find("Search finished"), std::string::npos) << three.err;
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace qd
