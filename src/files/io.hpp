// io: mounting the game tree, and opening, streaming and whole-file reads in it, through PhysFS.
#pragma once

#include <cstdint>
#include <memory>
#include <physfs.h>
#include <string>
#include <vector>

namespace io {
// The most one whole-file read may take: scripts and images are read whole before they are
// parsed, and no game's script or image comes near it, while a zip entry of zeros that inflates
// to gigabytes is refused at this size, counted in the bytes that came, not the length the
// archive claims.
constexpr uint64_t max_read_bytes = uint64_t{64} << 20;

// Mounts the game tree, a directory or a zip archive, at `mountpoint`. PhysFS's other archivers
// are unregistered first: no game is shipped in them, and some loop forever on a few crafted
// bytes. Throws std::runtime_error when the tree cannot be mounted.
void mount(const char* path, const char* mountpoint);

struct closer {
  void operator()(PHYSFS_File* file) const { PHYSFS_close(file); }
};
// An open file of the virtual tree, closed when the handle goes.
using file = std::unique_ptr<PHYSFS_File, closer>;

// Opens one file of the virtual tree for reading. Throws std::runtime_error naming the file when
// it cannot be opened.
file open(const std::string& filename);

// Opens one file of the virtual tree to be read a piece at a time, failing as read would: the
// names at the root of the tree go to standard output when it cannot be opened, and a first read
// is made, so that a name that is no file (a folder) fails here. Throws std::runtime_error naming
// the file.
file stream(const std::string& filename);

// The whole content of one file of the virtual tree. When the file cannot be opened, the names at
// the root of the tree go to standard output first. Throws std::runtime_error when the file
// cannot be opened or read, or holds more than max_read_bytes.
std::vector<uint8_t> read(const std::string& filename);

// The whole content of an open file, which is at its start, failing as read does once the file
// is open. Throws std::runtime_error naming the file.
std::vector<uint8_t> read(const file& opened, const std::string& filename);

// Whether the file comes from an archive rather than a folder: reading it back costs there what
// inflating it again from its start costs.
bool archived(const std::string& filename);
} // namespace io
