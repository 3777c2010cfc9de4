/*
 * Wraps blocking MPI calls on MPI_COMM_WORLD so that failures surface as exceptions carrying the
 * library's own text. Incoming messages are probed first and then received at their exact size, so
 * senders need not announce a length. The reduction, broadcast and barrier are collective: every
 * rank has to make the same calls in the same order, or the job hangs.
 */
#include "cli/mpi/MpiWorld.h"

#include <mpi.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace qd::cli {

namespace {

void check(int rc, const char* what) {
  if (rc == MPI_SUCCESS) return;
  char text[MPI_MAX_ERROR_STRING];
  int len = 0;
  MPI_Error_string(rc, text, &len);
  throw std::runtime_error(std::string(what) + ": " + std::string(text, len));
}

// Names the probed source and tag rather than the wildcards, so a message from another rank cannot
// be taken into a buffer sized for this one.
MpiMessage receiveProbed(const MPI_Status& status) {
  int count = 0;
  check(MPI_Get_count(&status, MPI_BYTE, &count), "MPI_Get_count");
  MpiMessage m;
  m.source = status.MPI_SOURCE;
  m.tag = status.MPI_TAG;
  m.bytes.resize(static_cast<std::size_t>(count));
  check(
      MPI_Recv(m.bytes.data(), count, MPI_BYTE, m.source, m.tag, MPI_COMM_WORLD, MPI_STATUS_IGNORE),
      "MPI_Recv");
  return m;
}

int anySource(int source) { return source < 0 ? MPI_ANY_SOURCE : source; }
int anyTag(int tag) { return tag < 0 ? MPI_ANY_TAG : tag; }

}  // namespace

MpiWorld::MpiWorld(int* argc, char*** argv) {
  int provided = 0;
  check(MPI_Init_thread(argc, argv, MPI_THREAD_FUNNELED, &provided), "MPI_Init_thread");
  // Errors come back as codes, so they end as messages rather than as the library's abort.
  MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

MpiWorld::~MpiWorld() { MPI_Finalize(); }

std::string MpiWorld::processorName() const {
  char name[MPI_MAX_PROCESSOR_NAME];
  int len = 0;
  MPI_Get_processor_name(name, &len);
  return std::string(name, len);
}

void MpiWorld::send(int dest, int tag, const std::string& bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    throw std::runtime_error("MPI message too large");
  check(MPI_Send(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, dest, tag, MPI_COMM_WORLD),
        "MPI_Send");
}

MpiMessage MpiWorld::receive(int source, int tag) {
  MPI_Status status;
  check(MPI_Probe(anySource(source), anyTag(tag), MPI_COMM_WORLD, &status), "MPI_Probe");
  return receiveProbed(status);
}

std::optional<MpiMessage> MpiWorld::tryReceive(int source, int tag) {
  MPI_Status status;
  int flag = 0;
  check(MPI_Iprobe(anySource(source), anyTag(tag), MPI_COMM_WORLD, &flag, &status), "MPI_Iprobe");
  // Without a match the status is not filled in, so it must not be read.
  if (!flag) return std::nullopt;
  return receiveProbed(status);
}

void MpiWorld::orReduceToRoot(std::uint8_t* data, std::size_t length) {
  // MPI counts are ints; 64 MB pieces keep the extra buffer small too.
  constexpr std::size_t kPiece = std::size_t{1} << 26;
  // Only rank 0 needs a receive buffer, as MPI ignores that argument elsewhere. A length of
  // 150,000,000 goes as two pieces of 67,108,864 bytes and one of 15,782,272; a length of 0 makes
  // no MPI call.
  std::vector<std::uint8_t> result(rank_ == 0 ? std::min(length, kPiece) : 0);
  for (std::size_t at = 0; at < length; at += kPiece) {
    const int n = static_cast<int>(std::min(kPiece, length - at));
    check(MPI_Reduce(data + at, rank_ == 0 ? result.data() : nullptr, n, MPI_UINT8_T, MPI_BOR, 0,
                     MPI_COMM_WORLD),
          "MPI_Reduce");
    if (rank_ == 0) std::copy(result.begin(), result.begin() + n, data + at);
  }
}

void MpiWorld::broadcast(std::string& bytes) {
  unsigned long long length = bytes.size();
  // The length travels first so that the other ranks can size their strings. It also makes an
  // oversized broadcast throw on every rank, leaving none waiting in the second call.
  check(MPI_Bcast(&length, 1, MPI_UNSIGNED_LONG_LONG, 0, MPI_COMM_WORLD), "MPI_Bcast");
  if (length > static_cast<unsigned long long>(INT_MAX))
    throw std::runtime_error("MPI message too large");
  bytes.resize(static_cast<std::size_t>(length));
  check(MPI_Bcast(bytes.data(), static_cast<int>(length), MPI_BYTE, 0, MPI_COMM_WORLD),
        "MPI_Bcast");
}

void MpiWorld::barrier() { check(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier"); }

void MpiWorld::abort(int code) {
  MPI_Abort(MPI_COMM_WORLD, code);
  // Keeps the noreturn promise should MPI_Abort return, and skips destructors, so MPI_Finalize is
  // not run.
  std::_Exit(code);
}

}  // namespace qd::cli
