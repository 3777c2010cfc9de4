// The pieces of `quadrelle batch` that a run in one process and a run across MPI ranks share:
// the checked command line, the list read from IN, the autorun that solves a list, and the
// end of a run (every maneuver checked, OUT written, the summary and the exit code).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "cli/Command.h"
#include "control/Autorun.h"
#include "control/ListDrivers.h"
#include "list/CubeList.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ProgressSink.h"
#include "platform/ScriptedUi.h"
#include "settings/Options.h"

namespace qd::cli {

inline constexpr char kBatchWho[] = "quadrelle batch";

// What the command line asks for, checked (UsageError otherwise).
struct BatchJob {
  std::filesystem::path in;
  std::filesystem::path out;
  bool optimal = false;
  bool centerTwists = false;
  Options options;
  // --resume FILE: the finished cubes of an earlier run.
  std::optional<std::filesystem::path> resume;
};
BatchJob batchJobFrom(CommandContext& ctx);

// Solves the entries of its list with the autorun of one solver.
class Batch {
 public:
  // The searches and the autorun read `options`, which must outlive the batch.
  Batch(CommandContext& ctx, bool optimal, const Options& options);
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  CubeList& list() { return list_; }
  Autorun& autorun() { return autorun_; }

  // Reports the cubes no solver can take; they are left out. Returns their number.
  int excludeUnsolvable();
  // Leaves the entry to the caller (it is finished already, or solved elsewhere).
  void exclude(const ListEntry& entry) { autorun_.exclude(entry); }
  bool excluded(const ListEntry& entry) const { return autorun_.excluded(entry); }

  // Runs the autorun until every entry is finished or `interrupted` says stop. False when
  // interrupted.
  bool run(const std::function<bool()>& interrupted, ProgressSink& progress);

  int finishedCount() const;
  bool solved(const ListEntry& e) const;
  // The length of the entry's best maneuver.
  static int length(const ListEntry& e);

 private:
  bool finished(const ListEntry& e) const;
  void switchAutorunOff();
  void stopAll();

  CommandContext& ctx_;
  const bool optimal_;
  const Options& options_;
  HeadlessMainLoop loop_;
  ScriptedUi ui_;
  CubeList list_;
  ListSearchDrivers drivers_;
  Autorun autorun_;
  MainLoop::HandlerId handler_;
  // Threads of the process that were there when run() began, besides the main thread.
  int otherThreads_ = 0;
};

// Reads IN into the batch's list. nullopt when it holds cubes; else the exit code, after the
// message.
std::optional<int> loadBatchList(CommandContext& ctx, const BatchJob& job, Batch& batch);

// Loads the tables the job's solver needs from the data directory (making missing ones).
// nullopt when they are there; else the exit code, after the message.
std::optional<int> loadBatchTables(CommandContext& ctx, const BatchJob& job);

// Takes the finished cubes of --resume FILE into the list and leaves them out of the autorun;
// they are not solved again. Counts them in `resumedCount`. nullopt when that went well (or
// there is no --resume); else the exit code, after the message.
std::optional<int> takeResumedCubes(CommandContext& ctx, const BatchJob& job, Batch& batch,
                                    int* resumedCount);

// The end of a run: every maneuver checked, OUT written (unless a maneuver fails its check),
// the summary line. `completed` is false after an interrupt. Returns the exit code.
int finishBatch(CommandContext& ctx, const BatchJob& job, Batch& batch, double seconds,
                bool completed, int unsolvable);

// The single-process body of the command.
int runLocalBatch(CommandContext& ctx, const BatchJob& job,
                  const std::function<bool()>& interrupted);

}  // namespace qd::cli
