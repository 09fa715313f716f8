#include "io.hpp"

#include <fmt/format.h>
#include <iostream>
#include <memory>
#include <physfs.h>
#include <stdexcept>

namespace {
struct file_closer {
  void operator()(PHYSFS_File* file) const { PHYSFS_close(file); }
};

const char* last_error() {
  return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

// Shows the game maker what the tree does hold when a name is wrong.
void list_root() {
  char** entries = PHYSFS_enumerateFiles("/");
  if (entries == nullptr) {
    return;
  }
  for (char** entry = entries; *entry != nullptr; ++entry) {
    std::cout << *entry << std::endl;
  }
  PHYSFS_freeList(entries);
}
} // namespace

std::vector<uint8_t> io::read(std::string_view filename) {
  std::unique_ptr<PHYSFS_File, file_closer> file{PHYSFS_openRead(filename.data())};
  if (!file) {
    list_root();
    throw std::runtime_error(fmt::format(
        "[PHYSFS_openRead] error while opening file: {}, error: {}", filename, last_error()));
  }

  const PHYSFS_sint64 length = PHYSFS_fileLength(file.get());
  if (length < 0) {
    throw std::runtime_error(
        fmt::format("[PHYSFS_fileLength] error while reading the length of file: {}, error: {}",
                    filename, last_error()));
  }

  std::vector<uint8_t> buffer(static_cast<size_t>(length));
  const PHYSFS_sint64 count = PHYSFS_readBytes(file.get(), buffer.data(), buffer.size());
  if (count != length) {
    // A short read would hand the caller a zero-filled tail as if it were the file.
    const std::string reason =
        count < 0 ? last_error() : fmt::format("read {} of {} bytes", count, length);
    throw std::runtime_error(fmt::format(
        "[PHYSFS_readBytes] error while reading file: {}, error: {}", filename, reason));
  }
  return buffer;
}
