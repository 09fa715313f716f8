// The game tree as a file, as lunette mounts ../assets/sandbox: the input mounted at the root
// ahead of everything, then the script and every other file read. Mounting may only finish or
// throw std::runtime_error, and must end in the time of a read of the input.
#include "scratch.hpp"
#include "walk.hpp"

#include <physfs.h>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch files;
  static const std::string game = files.path("sandbox");
  files.put("sandbox", data, size);
  try {
    io::mount(game.c_str(), "/");
  } catch (const std::runtime_error&) {
    return 0;
  }
  try {
    io::read("scripts/main.lua");
  } catch (const std::runtime_error&) {
  }
  walk::read_all("", 0);
  PHYSFS_unmount(game.c_str());
  return 0;
}
