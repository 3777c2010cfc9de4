// Run under the MPI launcher with three ranks: every wrapper call once, with the results
// checked on the rank that sees them. Exit 0 on every rank when all hold.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/mpi/MpiLaunch.h"
#include "cli/mpi/MpiWorld.h"

namespace {

int failures = 0;

void expect(bool ok, const char* what, int rank) {
  if (ok) return;
  std::fprintf(stderr, "rank %d: %s\n", rank, what);
  ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  const int launched = qd::cli::launchedRankCount();
  qd::cli::MpiWorld world(&argc, &argv);
  const int r = world.rank();
  expect(world.size() == 3, "three ranks", r);
  expect(launched == world.size(), "the launcher's rank count is seen before MPI starts", r);

  // Every worker reports to rank 0, which answers each by name.
  if (r == 0) {
    std::vector<bool> seen(3, false);
    for (int i = 1; i < world.size(); ++i) {
      const qd::cli::MpiMessage m = world.receive(-1, 7);
      expect(m.tag == 7 && m.bytes == "hello from " + std::to_string(m.source), "hello", r);
      seen[m.source] = true;
      world.send(m.source, 8, std::string("reply ") + std::to_string(m.source));
    }
    expect(seen[1] && seen[2], "both workers", r);
  } else {
    world.send(0, 7, "hello from " + std::to_string(r));
    const qd::cli::MpiMessage m = world.receive(0, 8);
    expect(m.bytes == "reply " + std::to_string(r), "reply", r);
    expect(!world.tryReceive().has_value(), "nothing else pending", r);
  }

  // Or-reduction over more than one 64 MB piece: rank k sets bit k of every byte it owns.
  const std::size_t length = (std::size_t{1} << 26) + 12345;
  std::vector<std::uint8_t> bits(length, 0);
  for (std::size_t i = static_cast<std::size_t>(r); i < length; i += 3) bits[i] = 1u << r;
  bits[length - 1] |= 0x80;
  world.orReduceToRoot(bits.data(), length);
  if (r == 0) {
    bool ok = bits[length - 1] & 0x80;
    for (std::size_t i = 0; i < length && ok; ++i) ok = (bits[i] & 0x7f) == (1u << (i % 3));
    expect(ok, "or-reduction", r);
  }

  std::string text = r == 0 ? std::string(100000, 'x') + "end" : "";
  world.broadcast(text);
  expect(text.size() == 100003 && text.substr(100000) == "end", "broadcast", r);
  world.barrier();
  return failures == 0 ? 0 : 1;
}
