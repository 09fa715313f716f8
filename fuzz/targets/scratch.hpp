// scratch: a private directory mounted at the root of PhysFS for the whole run, holding the one
// file each input is written to, so that the engine's loaders read it as they read any asset.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <physfs.h>
#include <string>
#include <unistd.h>

class scratch {
public:
  scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lunette-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    root_ = pattern;
    if (PHYSFS_init(nullptr) == 0 || PHYSFS_mount(root_.c_str(), "/", 1) == 0) {
      std::fprintf(stderr, "PhysFS: %s\n", PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
      std::abort();
    }
  }
  ~scratch() {
    PHYSFS_deinit();
    std::filesystem::remove_all(root_);
  }
  scratch(const scratch&) = delete;
  scratch& operator=(const scratch&) = delete;

  // Writes the input as the file `name` of the tree.
  void put(const char* name, const uint8_t* data, size_t size) const {
    FILE* file = std::fopen((root_ / name).c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
      std::perror("scratch file");
      std::abort();
    }
  }

  // The file `name` of the tree in the real file system.
  std::string path(const char* name) const { return (root_ / name).string(); }

private:
  std::filesystem::path root_;
};
