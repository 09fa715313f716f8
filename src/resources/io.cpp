#include "resources/io.hpp"

#include <algorithm>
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

  // The length is what the archive claims: the buffer grows only as bytes arrive, so that a tiny
  // file claiming gigabytes cannot take them. Each read doubles what has come, so the copying
  // stays linear.
  const auto wanted = static_cast<PHYSFS_uint64>(length);
  constexpr PHYSFS_uint64 first_read = 1 << 20;
  std::vector<uint8_t> buffer;
  PHYSFS_uint64 total = 0;
  while (total < wanted) {
    const PHYSFS_uint64 chunk = std::min(wanted - total, std::max(first_read, total));
    buffer.resize(static_cast<size_t>(total + chunk));
    const PHYSFS_sint64 count = PHYSFS_readBytes(file.get(), buffer.data() + total, chunk);
    if (count < 0) {
      throw std::runtime_error(fmt::format(
          "[PHYSFS_readBytes] error while reading file: {}, error: {}", filename, last_error()));
    }
    total += static_cast<PHYSFS_uint64>(count);
    if (static_cast<PHYSFS_uint64>(count) < chunk) {
      break;
    }
  }
  if (total != wanted) {
    // Less than the length: the file is damaged, or its archive lies about it.
    throw std::runtime_error(fmt::format("[PHYSFS_readBytes] error while reading file: {}, error: "
                                         "read {} of {} bytes",
                                         filename, total, length));
  }
  return buffer;
}
