// main: brings up the libraries, mounts the asset tree and runs the game script. Any error that
// escapes becomes one line on standard error and exit status 1.
#include "files/io.hpp"
#include "platform/application.hpp"
#include "script/scriptengine.hpp"

#include <iostream>

int main(int argc, char** argv) {
  application app(argc, argv);
  try {
    constexpr const char* directory = "../assets/sandbox";
    constexpr const char* mountpoint = "/";
    io::mount(directory, mountpoint);
    scriptengine::run();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
