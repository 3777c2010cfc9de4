#include "tables/TableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace qd {

namespace fs = std::filesystem;

static std::string errnoText() { return std::strerror(errno); }

bool readTableFile(TableContext& ctx, const std::string& name, void* data, size_t bytes,
                   size_t blockBytes) {
  const fs::path path = ctx.dataDir / name;
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  const auto size = fs::file_size(path, ec);
  if (ec) throw TableError("Cannot read \"" + path.string() + "\": " + ec.message());
  if (size != bytes) {
    fs::path aside = path;
    aside += ".damaged";
    fs::rename(path, aside, ec);
    if (ec)
      throw TableError("\"" + path.string() + "\" has " + std::to_string(size) +
                       " bytes instead of " + std::to_string(bytes) +
                       " and could not be set aside: " + ec.message());
    ctx.notice("\"" + path.string() + "\" has " + std::to_string(size) + " bytes instead of " +
               std::to_string(bytes) + "; it was renamed to \"" + aside.filename().string() +
               "\" and the table is built again.");
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw TableError("Cannot open \"" + path.string() + "\": " + errnoText());
  auto* p = static_cast<unsigned char*>(data);
  size_t done = 0;
  while (done < bytes) {
    const size_t n = std::min(blockBytes, bytes - done);
    if (std::fread(p + done, 1, n, f) != n) {
      const std::string why = std::ferror(f) ? errnoText() : "unexpected end of file";
      std::fclose(f);
      throw TableError("Cannot read \"" + path.string() + "\": " + why);
    }
    done += n;
    ctx.progress.processPendingMessages();
  }
  std::fclose(f);
  return true;
}

TableFileWriter::TableFileWriter(TableContext& ctx, const std::string& name)
    : finalPath_(ctx.dataDir / name), tempPath_(ctx.dataDir / (name + ".tmp")) {
  file_ = std::fopen(tempPath_.c_str(), "wb");
  if (!file_) throw TableError("Cannot create \"" + tempPath_.string() + "\": " + errnoText());
}

TableFileWriter::~TableFileWriter() {
  if (file_) {
    std::fclose(file_);
    std::error_code ec;
    fs::remove(tempPath_, ec);
  }
}

void TableFileWriter::write(const void* data, size_t bytes) {
  if (std::fwrite(data, 1, bytes, file_) != bytes)
    throw TableError("Cannot write \"" + tempPath_.string() + "\": " + errnoText());
}

void TableFileWriter::commit() {
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fflush(f) != 0 || std::fclose(f) != 0) {
    const std::string why = errnoText();
    std::error_code ec;
    fs::remove(tempPath_, ec);
    throw TableError("Cannot write \"" + tempPath_.string() + "\": " + why);
  }
  std::error_code ec;
  fs::rename(tempPath_, finalPath_, ec);
  if (ec) {
    fs::remove(tempPath_, ec);
    throw TableError("Cannot rename \"" + tempPath_.string() + "\" to \"" +
                     finalPath_.string() + "\": " + ec.message());
  }
}

}  // namespace qd
