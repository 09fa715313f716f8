#include "resources/io.hpp"

#include "platform/failure.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <iostream>
#include <stdexcept>

namespace {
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

io::file io::open(const std::string& filename) {
  file opened{PHYSFS_openRead(filename.c_str())};
  if (!opened) {
    throw failure::error("PHYSFS_openRead", "error while opening file", filename,
                         failure::physfs_text());
  }
  return opened;
}

std::vector<uint8_t> io::read(const std::string& filename) {
  const file opened = [&] {
    try {
      return open(filename);
    } catch (const std::runtime_error&) {
      list_root();
      throw;
    }
  }();

  const PHYSFS_sint64 length = PHYSFS_fileLength(opened.get());
  if (length < 0) {
    throw failure::error("PHYSFS_fileLength", "error while reading the length of file", filename,
                         failure::physfs_text());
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
    const PHYSFS_sint64 count = PHYSFS_readBytes(opened.get(), buffer.data() + total, chunk);
    if (count < 0) {
      throw failure::error("PHYSFS_readBytes", "error while reading file", filename,
                           failure::physfs_text());
    }
    total += static_cast<PHYSFS_uint64>(count);
    if (static_cast<PHYSFS_uint64>(count) < chunk) {
      break;
    }
  }
  if (total != wanted) {
    // Less than the length: the file is damaged, or its archive lies about it.
    throw failure::error("PHYSFS_readBytes", "error while reading file", filename,
                         fmt::format("read {} of {} bytes", total, length));
  }
  return buffer;
}
