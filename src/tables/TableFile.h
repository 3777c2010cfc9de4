// Table files: read only when they have their exact size; written under a temporary name and
// renamed when complete, so an interrupted run never leaves a partial file behind.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tables/StandardTables.h"

namespace qd {

// Reads `name` from the data directory into data (exactly `bytes` bytes, in blocks of
// blockBytes, processing pending messages after each block). Returns false when the file does
// not exist, or when its size is wrong: then the file is renamed to name + ".damaged", a notice
// naming the file and both sizes goes to ctx.notice, and the caller rebuilds the table.
// A read error throws TableError.
bool readTableFile(TableContext& ctx, const std::string& name, void* data, size_t bytes,
                   size_t blockBytes = size_t{1} << 20);

class TableFileWriter {
 public:
  TableFileWriter(TableContext& ctx, const std::string& name);
  ~TableFileWriter();  // removes the temporary file unless commit() succeeded
  TableFileWriter(const TableFileWriter&) = delete;
  TableFileWriter& operator=(const TableFileWriter&) = delete;

  void write(const void* data, size_t bytes);
  // Flushes, closes and renames the temporary file over the final name.
  void commit();

 private:
  std::filesystem::path finalPath_;
  std::filesystem::path tempPath_;
  std::FILE* file_ = nullptr;
};

}  // namespace qd
