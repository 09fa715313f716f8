// io: opening and whole-file reads in the mounted asset tree.
#pragma once

#include <cstdint>
#include <memory>
#include <physfs.h>
#include <string>
#include <vector>

namespace io {
struct closer {
  void operator()(PHYSFS_File* file) const { PHYSFS_close(file); }
};
// An open file of the virtual tree, closed when the handle goes.
using file = std::unique_ptr<PHYSFS_File, closer>;

// Opens one file of the virtual tree for reading. Throws std::runtime_error naming the file when
// it cannot be opened.
file open(const std::string& filename);

// The whole content of one file of the virtual tree. When the file cannot be opened, the names at
// the root of the tree go to standard output first. Throws std::runtime_error when the file
// cannot be opened or read.
std::vector<uint8_t> read(const std::string& filename);
} // namespace io
