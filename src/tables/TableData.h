// The storage of a large table: either memory of its own (while the table is built) or a
// read-only mapping of its file. Mapping a stored table costs no zero-filling and no copy, and
// the pages come straight from the page cache, shared with every other process that maps them.
// A stray write into a mapped table faults instead of corrupting it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qd {

// A read-only private mapping of the start of a file, or nothing.
class FileMapping {
 public:
  FileMapping() = default;
  ~FileMapping() { reset(); }
  FileMapping(FileMapping&& other) noexcept : data_(other.data_), bytes_(other.bytes_) {
    other.data_ = nullptr;
    other.bytes_ = 0;
  }
  FileMapping& operator=(FileMapping&& other) noexcept;
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // Maps `bytes` bytes of the open file fd; the file may be closed afterwards. False (errno
  // set) when the system refuses.
  bool map(int fd, size_t bytes);
  // `bytes` zero bytes of memory of its own instead, on huge pages where the system allows: a
  // table of hundreds of megabytes read at random then costs far fewer address translations.
  // Writable until protect(). False (errno set) when the system refuses.
  bool allocate(size_t bytes);
  // Read-only from now on: a stray write faults instead of changing the table.
  void protect();
  void reset();
  void* data() const { return data_; }
  size_t bytes() const { return bytes_; }

 private:
  void* data_ = nullptr;
  size_t bytes_ = 0;
};

template <class T>
class TableData {
 public:
  T* data() { return data_; }
  const T* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  // n values of its own, all `value`.
  void assign(size_t n, T value) {
    mapping_.reset();
    owned_.assign(n, value);
    point(owned_.data(), n);
  }
  // Takes over built values.
  TableData& operator=(std::vector<T>&& values) {
    mapping_.reset();
    owned_ = std::move(values);
    point(owned_.data(), owned_.size());
    return *this;
  }
  // The values of a mapped file (whole values; a trailing part of one is not counted).
  void adopt(FileMapping&& mapping) {
    std::vector<T>().swap(owned_);
    mapping_ = std::move(mapping);
    point(static_cast<T*>(mapping_.data()), mapping_.bytes() / sizeof(T));
  }
  // Gives the memory back; the table is empty.
  void release() {
    mapping_.reset();
    std::vector<T>().swap(owned_);
    point(nullptr, 0);
  }

 private:
  void point(T* p, size_t n) {
    data_ = p;
    size_ = n;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  std::vector<T> owned_;
  FileMapping mapping_;
};

}  // namespace qd
