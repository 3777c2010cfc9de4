// A thin wrapper over the few MPI calls the distributed commands use: point-to-point messages
// of bytes, a bitwise-or reduction onto rank 0, and the job's size and this rank. Only the
// command line links MPI; nothing in the core knows of it.
//
// One MpiWorld per process, made by the command that runs distributed; it initialises MPI and
// finalises it when it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qd::cli {

struct MpiMessage {
  int source = -1;
  int tag = -1;
  std::string bytes;
};

class MpiWorld {
 public:
  // Initialises MPI (only the main thread calls MPI; worker threads never do).
  MpiWorld(int* argc, char*** argv);
  ~MpiWorld();
  MpiWorld(const MpiWorld&) = delete;
  MpiWorld& operator=(const MpiWorld&) = delete;

  int rank() const { return rank_; }
  int size() const { return size_; }
  // This machine's name, as the launcher knows it.
  std::string processorName() const;

  // Sends `bytes` to rank `dest` (blocks until the buffer may be reused).
  void send(int dest, int tag, const std::string& bytes);
  // Waits for the next message from `source` (-1: any) with `tag` (-1: any).
  MpiMessage receive(int source = -1, int tag = -1);
  // The next message if one has arrived, without waiting.
  std::optional<MpiMessage> tryReceive(int source = -1, int tag = -1);

  // Bitwise or of every rank's `data` (the same length on each) into rank 0's `data`; other
  // ranks' buffers are left as they were. Any length: large buffers go in pieces.
  void orReduceToRoot(std::uint8_t* data, std::size_t length);
  // Rank 0's `bytes` to every rank.
  void broadcast(std::string& bytes);
  void barrier();
  // Ends the whole job at once with `code` (the launcher stops every rank).
  [[noreturn]] void abort(int code);

 private:
  int rank_ = 0;
  int size_ = 1;
};

}  // namespace qd::cli
