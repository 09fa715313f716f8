// tree: a scratch asset tree mounted at the root of PhysFS for the length of one test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <physfs.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

class tree {
public:
  tree() {
    char pattern[] = "/tmp/lunette-tree-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      throw std::runtime_error("mkdtemp failed");
    }
    root_ = pattern;
    PHYSFS_init(nullptr);
  }
  ~tree() {
    PHYSFS_deinit();
    std::filesystem::remove_all(root_);
  }
  tree(const tree&) = delete;
  tree& operator=(const tree&) = delete;

  // Writes a file below the tree's root; call before mount() or after, PhysFS reads live.
  tree& file(const std::string& name, std::string_view content) {
    const auto path = root_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(content.data(), std::streamsize(content.size()));
    return *this;
  }
  // Copies a committed fixture file into the tree under `name`.
  tree& fixture(const std::string& name, const std::string& fixture_path) {
    const auto path = root_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::copy_file(fixture_path, path,
                               std::filesystem::copy_options::overwrite_existing);
    return *this;
  }
  // Writes under `name` a chained file of `links` copies of a committed fixture, each with a
  // serial number of its own, made by the fixtures' generator.
  tree& chained(const std::string& name, const std::string& fixture_path, size_t links) {
    const auto path = root_ / name;
    std::filesystem::create_directories(path.parent_path());
    const std::string command = std::string("'") + LUNETTE_FIXTURES + "/make-chained' '" +
                                fixture_path + "' " + std::to_string(links) + " '" + path.string() +
                                "'";
    if (std::system(command.c_str()) != 0) {
      throw std::runtime_error("make-chained failed: " + command);
    }
    return *this;
  }
  tree& mount() {
    if (PHYSFS_mount(root_.c_str(), "/", 1) == 0) {
      throw std::runtime_error("mount failed");
    }
    return *this;
  }
  const std::filesystem::path& root() const { return root_; }

private:
  std::filesystem::path root_;
};
