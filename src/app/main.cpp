// main: brings up the libraries, mounts the asset tree and runs the game script. Any error that
// escapes becomes one line on standard error and exit status 1.
#include "platform/application.hpp"
#include "platform/failure.hpp"
#include "script/scriptengine.hpp"

#include <fmt/format.h>
#include <iostream>
#include <physfs.h>

int main(int argc, char** argv) {
  application app(argc, argv);
  try {
    constexpr const char* directory = "../assets/sandbox";
    constexpr const char* mountpoint = "/";
    if (PHYSFS_mount(directory, mountpoint, 1) == 0) {
      throw failure::error("PHYSFS_mount",
                           fmt::format("failed to mount {} to {}. reason", directory, mountpoint),
                           failure::physfs_text());
    }
    scriptengine::run();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
