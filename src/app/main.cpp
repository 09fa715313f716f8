// main: brings up the libraries, mounts the asset tree and runs the game script. Any error that
// escapes becomes one line on standard error and exit status 1. A program that carries its own
// game (lunette-ship) mounts that instead.
#include "app/bundle.hpp"
#include "app/game.hpp"
#include "files/io.hpp"
#include "platform/fixedtext.hpp"

int main(int argc, char** argv) {
  return play(argc, argv, [] {
    if (const auto carried = bundled_game()) {
      io::mount(carried->c_str(), fixedtext::mount_point);
      return true;
    }
    io::mount(fixedtext::asset_directory, fixedtext::mount_point);
    return false;
  });
}
