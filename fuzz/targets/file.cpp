// The file layer on arbitrary bytes: io::read of the input as a plain file, then of every file
// in it when it mounts as the engine mounts a game tree (a zip). A read may only finish or throw
// std::runtime_error.
#include "scratch.hpp"
#include "walk.hpp"

#include <physfs.h>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch tree;
  static const std::string archive = tree.path("input.zip");
  tree.put("input.zip", data, size);
  io::read("input.zip");
  // Mounted from its path: PhysFS 3.0.2 leaks the reader of an archive mounted from memory.
  try {
    io::mount(archive.c_str(), "archive");
  } catch (const std::runtime_error&) {
    return 0;
  }
  walk::read_all("archive", 0);
  PHYSFS_unmount(archive.c_str());
  return 0;
}
