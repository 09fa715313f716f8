// main: brings up the libraries, mounts the asset tree and runs the game script. Any error that
// escapes becomes one line on standard error and exit status 1.
#include "files/io.hpp"
#include "platform/application.hpp"
#include "platform/fixedtext.hpp"
#include "script/scriptengine.hpp"

#include <iostream>

int main(int argc, char** argv) {
  application app(argc, argv);
  try {
    io::mount(fixedtext::asset_directory, fixedtext::mount_point);
    scriptengine::run();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
