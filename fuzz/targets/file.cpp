// The file layer on arbitrary bytes: io::read of the input as a plain file, then of every file
// in it when PhysFS mounts it as an archive of any kind it knows. A read may only finish or
// throw std::runtime_error.
#include "resources/io.hpp"
#include "scratch.hpp"

#include <physfs.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Every file below `dir`, depth first.
void read_all(const std::string& dir, int depth) {
  char** entries = PHYSFS_enumerateFiles(dir.c_str());
  if (entries == nullptr) {
    return;
  }
  std::vector<std::string> names;
  for (char** entry = entries; *entry != nullptr; ++entry) {
    names.emplace_back(dir + "/" + *entry);
  }
  PHYSFS_freeList(entries);
  for (const std::string& name : names) {
    PHYSFS_Stat stat;
    if (PHYSFS_stat(name.c_str(), &stat) == 0) {
      continue;
    }
    if (stat.filetype == PHYSFS_FILETYPE_DIRECTORY) {
      if (depth < 8) {
        read_all(name, depth + 1);
      }
    } else {
      try {
        io::read(name);
      } catch (const std::runtime_error&) {
      }
    }
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch tree;
  static const std::string archive = tree.path("input.zip");
  tree.put("input.zip", data, size);
  io::read("input.zip");
  // Mounted from its path: PhysFS 3.0.2 leaks the reader of an archive mounted from memory.
  // The name's extension only picks the archiver PhysFS tries first; it then tries them all.
  if (PHYSFS_mount(archive.c_str(), "archive", 0) == 0) {
    return 0;
  }
  read_all("archive", 0);
  PHYSFS_unmount(archive.c_str());
  return 0;
}
