// walk: reads every file below a directory of the virtual tree, as the engine's loaders would.
#pragma once

#include "files/io.hpp"

#include <physfs.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace walk {
// Every file below `dir`, depth first.
inline void read_all(const std::string& dir, int depth) {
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
} // namespace walk
