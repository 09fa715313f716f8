#include "files/io.hpp"

#include "platform/failure.hpp"
#include "platform/fixedtext.hpp"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <system_error>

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

// Opens as io::open does, showing the root when it cannot.
io::file open_listing(const std::string& filename) {
  try {
    return io::open(filename);
  } catch (const std::runtime_error&) {
    list_root();
    throw;
  }
}
} // namespace

void io::mount(const char* path, const char* mountpoint) {
  std::vector<std::string> others;
  for (const PHYSFS_ArchiveInfo** info = PHYSFS_supportedArchiveTypes();
       info != nullptr && *info != nullptr; ++info) {
    if (std::string_view((*info)->extension) != "ZIP") {
      others.emplace_back((*info)->extension);
    }
  }
  for (const std::string& extension : others) {
    PHYSFS_deregisterArchiver(extension.c_str());
  }
  if (PHYSFS_mount(path, mountpoint, 1) == 0) {
    throw failure::error(fixedtext::mount.call,
                         fmt::format(fixedtext::mount.what, path, mountpoint),
                         failure::physfs_text());
  }
}

io::file io::open(const std::string& filename) {
  file opened{PHYSFS_openRead(filename.c_str())};
  if (!opened) {
    throw failure::error(fixedtext::open_file, filename, failure::physfs_text());
  }
  return opened;
}

io::file io::stream(const std::string& filename) {
  file opened = open_listing(filename);
  char first = 0;
  if (PHYSFS_readBytes(opened.get(), &first, 1) < 0) {
    throw failure::error("PHYSFS_readBytes", "error while reading file", filename,
                         failure::physfs_text());
  }
  if (PHYSFS_seek(opened.get(), 0) == 0) {
    throw failure::error("PHYSFS_seek", "error while reading file", filename,
                         failure::physfs_text());
  }
  return opened;
}

std::vector<uint8_t> io::read(const std::string& filename) {
  return read(open_listing(filename), filename);
}

std::vector<uint8_t> io::read(const file& opened, const std::string& filename) {
  const PHYSFS_sint64 length = PHYSFS_fileLength(opened.get());
  if (length < 0) {
    throw failure::error("PHYSFS_fileLength", "error while reading the length of file", filename,
                         failure::physfs_text());
  }

  // The length is what the archive claims: the buffer grows only as bytes arrive, so that a tiny
  // file claiming gigabytes cannot take them, and the cap is held against the bytes that came,
  // so that an archive claiming less cannot pass it. Each read doubles what has come, so the
  // copying stays linear.
  const auto wanted = static_cast<PHYSFS_uint64>(length);
  constexpr PHYSFS_uint64 first_read = 1 << 20;
  std::vector<uint8_t> buffer;
  PHYSFS_uint64 total = 0;
  for (;;) {
    // One byte past the claimed length (and past the cap) tells a longer file from a whole one.
    const PHYSFS_uint64 goal = std::min<PHYSFS_uint64>(wanted, max_read_bytes) + 1;
    if (total >= goal) {
      break;
    }
    const PHYSFS_uint64 chunk = std::min(goal - total, std::max(first_read, total));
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
  if (total > max_read_bytes) {
    throw failure::error(
        "PHYSFS_readBytes", "error while reading file", filename,
        fmt::format("more than {} bytes, the most one file may hold", max_read_bytes));
  }
  // Other than the length: the file is damaged, or its archive lies about it.
  if (total > wanted) {
    throw failure::error("PHYSFS_readBytes", "error while reading file", filename,
                         fmt::format("more than the {} bytes the archive claims", length));
  }
  if (total < wanted) {
    throw failure::error("PHYSFS_readBytes", "error while reading file", filename,
                         fmt::format("read {} of {} bytes", total, length));
  }
  buffer.resize(static_cast<size_t>(total));
  return buffer;
}

bool io::archived(const std::string& filename) {
  // PhysFS names the folder or archive the file was found in, as it was mounted.
  const char* found = PHYSFS_getRealDir(filename.c_str());
  std::error_code unknown;
  return found != nullptr && !std::filesystem::is_directory(found, unknown);
}
