// The expected contents of the table files, as 64-bit XXH3 digests. The tables are
// deterministic, so a file whose digest differs is damaged, however right its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace qd {

struct KnownTableFile {
  std::string_view name;
  uint64_t digest;
};

// The entry for a table file name, or nullptr for a name that has none (then only the size
// is checked).
const KnownTableFile* knownTableFile(std::string_view name);

// The digest of bytes fed in pieces; the same as of the whole at once.
class TableDigest {
 public:
  TableDigest();
  ~TableDigest();
  TableDigest(const TableDigest&) = delete;
  TableDigest& operator=(const TableDigest&) = delete;

  void add(const void* data, size_t bytes);
  uint64_t value() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

uint64_t tableDigest(const void* data, size_t bytes);

}  // namespace qd
