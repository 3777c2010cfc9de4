#include "cli/BatchPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "cli/CommonOptions.h"
#include "list/CubeList.h"
#include "list/ListEntry.h"
#include "platform/Ui.h"
#include "search/TwoPhaseEngine.h"

namespace qd::cli {

namespace {

// How often the command looks at Ctrl-C while the workers run.
constexpr std::chrono::milliseconds kPollInterval{100};

bool provenOptimal(const ListEntry& e) { return e.optimalManeuver.find('*') != std::string::npos; }

}  // namespace

bool solveTwoPhaseOnPool(const BatchJob& job, Batch& batch,
                         const std::function<bool()>& interrupted, ProgressSink& progress) {
  CubeList& list = batch.list();
  const Options& options = job.options;
  const int stopAt = options.stopAt.load();
  // The entries the autorun would start, in list order; the others are finished already.
  std::vector<int> work;
  for (int i = 0; i < list.count(); ++i) {
    const ListEntry& e = list.entry(i);
    if (batch.excluded(e) || provenOptimal(e) || e.twoPhaseLength <= stopAt) continue;
    work.push_back(i);
  }
  const int alreadyDone = list.count() - static_cast<int>(work.size());
  progress.showProgress(
      0, list.count(),
      "Solving " + std::to_string(list.count()) + (list.count() == 1 ? " cube" : " cubes"));
  progress.setPosition(alreadyDone);

  std::stop_source stop;
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable changed;
  int done = 0;
  int workersLeft = 0;
  std::vector<std::optional<std::string>> failures(work.size());

  const auto worker = [&] {
    TwoPhaseEngine engine;
    TwoPhaseRequest request;
    request.stopAt = stopAt;
    request.mode = solveModeOf(options.twoPhaseMode());
    request.restartEachPass = options.freeThreadsImmediately;
    request.stop = stop.get_token();
    for (;;) {
      const size_t k = next.fetch_add(1);
      if (k >= work.size() || stop.stop_requested()) break;
      ListEntry& entry = list.entry(work[k]);
      request.centerTwists = entry.centerTwistMode != 0;
      request.maxLength = entry.twoPhaseLength - 1;
      try {
        const TwoPhaseResult r = engine.solve(entry, request);
        // As the list stores a better solution: the maneuver, its length, the cube as it was.
        if (r.found() && r.length < entry.twoPhaseLength) {
          entry.solverManeuver = r.maneuver;
          entry.twoPhaseLength = r.length;
        }
      } catch (const std::exception& e) {
        failures[k] = e.what();
      }
      std::lock_guard lock(mutex);
      ++done;
      changed.notify_all();
    }
    std::lock_guard lock(mutex);
    --workersLeft;
    changed.notify_all();
  };

  const int threads =
      std::max(1, std::min<int>(options.maxAutorunThreads, static_cast<int>(work.size())));
  std::vector<std::thread> pool;
  {
    std::lock_guard lock(mutex);
    workersLeft = work.empty() ? 0 : threads;
  }
  for (int t = 0; t < threads && !work.empty(); ++t) pool.emplace_back(worker);

  bool completed = true;
  {
    std::unique_lock lock(mutex);
    int shown = 0;
    while (workersLeft > 0) {
      // Waking on every finished cube keeps the count current; the wait's limit lets Ctrl-C in.
      changed.wait_for(lock, kPollInterval);
      if (done != shown) {
        shown = done;
        lock.unlock();
        progress.setPosition(alreadyDone + shown);
        lock.lock();
      }
      if (completed && workersLeft > 0) {
        lock.unlock();
        const bool stopNow = interrupted();
        lock.lock();
        if (stopNow) {
          completed = false;
          stop.request_stop();
        }
      }
    }
  }
  for (std::thread& t : pool) t.join();
  if (completed) progress.setPosition(list.count());

  // What the autorun says of a cube it cannot solve, in list order.
  for (size_t k = 0; k < work.size(); ++k) {
    if (!failures[k]) continue;
    list.ui().messageBox(
        "The autorun cannot solve cube " + std::to_string(work[k] + 1) + ": " + *failures[k],
        "Error", MsgIcon::Error, MsgButtons::Ok);
  }
  return completed;
}

}  // namespace qd::cli
