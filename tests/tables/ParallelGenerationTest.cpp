// The breadth-first generator on several threads: the same bytes as on one, progress only on
// the calling thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "support/TableSetup.h"
#include "support/TestDir.h"
#include "tables/CoordCube.h"
#include "tables/PruneGenerator.h"
#include "tables/TableFile.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector and no error, so a caller must check for
// emptiness itself.
std::vector<char> contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Notes every thread that reports progress.
class ThreadCheckingProgress final : public ProgressSink {
 public:
  void showProgress(int, int, const std::string&) override { note(); }
  void setPosition(int) override { note(); }
  void processPendingMessages() override {
    note();
    ++pending;
  }
  // The owner is the thread that constructs the object, so the sink must be made on the thread
  // that calls the generator. A call from another thread is counted, not stopped.
  void note() {
    if (std::this_thread::get_id() != owner) ++foreignCalls;
  }
  std::thread::id owner = std::this_thread::get_id();
  int foreignCalls = 0;
  int pending = 0;
};

// One chunk of a large table can take a second or more: the window's messages are handled
// while chunks are worked on, not only between two of them, and the calling thread (the
// window's) does none of the work, even when one thread is asked for.
TEST(ParallelGeneration, MessagesAreHandledWhileAChunkIsWorkedOn) {
  std::atomic<int> pumps{0};
  class Counting final : public ProgressSink {
   public:
    explicit Counting(std::atomic<int>& pumps) : pumps_(pumps) {}
    void showProgress(int, int, const std::string&) override {}
    void setPosition(int) override {}
    void processPendingMessages() override { ++pumps_; }

   private:
    std::atomic<int>& pumps_;
  } sink(pumps);
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> onCaller{0}, chunksThatSawMessages{0};
  constexpr uint32_t kChunkWords = 16384;
  const uint64_t sum =
      runChunked(2 * kChunkWords, 1, sink, [&](uint32_t first, uint32_t end) -> uint64_t {
        if (std::this_thread::get_id() == caller) ++onCaller;
        // A long chunk: it waits (5 s at most) until messages have been handled meanwhile.
        const int before = pumps.load();
        for (int i = 0; i < 5000 && pumps.load() == before; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (pumps.load() != before) ++chunksThatSawMessages;
        return end - first;
      });
  EXPECT_EQ(sum, 2 * kChunkWords);
  EXPECT_EQ(onCaller.load(), 0);
  EXPECT_EQ(chunksThatSawMessages.load(), 2);
}

TEST(ParallelGeneration, TablesAreByteIdenticalWithAnyThreadCount) {
  test::ensureStandardTables();
  struct Table {
    const char* name;
    void (*create)(TableContext&);
    std::vector<unsigned> threadCounts;  // the large table once only: it takes a while
  } tables[] = {{"fullCornerF.prun", loadOrCreateFullCornerF, {1, 2, 3}},
                {"phase2P.prun", loadOrCreatePhase2P, {2}}};
  for (const Table& t : tables) {
    const std::vector<char> stored = contents(test::testDataDir() / t.name);
    ASSERT_FALSE(stored.empty()) << t.name;
    for (unsigned threads : t.threadCounts) {
      // A fresh folder holds no stored table, so create has to generate one instead of loading it.
      const fs::path dir = test::freshTestDir("qd-pargen");
      ThreadCheckingProgress progress;
      TableContext ctx{dir, progress};
      ctx.generationThreads = threads;
      t.create(ctx);
      // Compared as one bool, so a mismatch prints the table name and thread count rather than
      // bytes.
      EXPECT_TRUE(contents(dir / t.name) == stored) << t.name << " with " << threads << " threads";
      EXPECT_EQ(progress.foreignCalls, 0) << t.name << " with " << threads << " threads";
      // More than ten calls are required, so a single call per table, at its start or end, does
      // not pass.
      EXPECT_GT(progress.pending, 10) << t.name;
      fs::remove_all(dir);
    }
  }
}

}  // namespace
}  // namespace qd
