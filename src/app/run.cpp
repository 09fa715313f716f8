// lunette-run: runs the game in a folder or a zip file given by its path, as lunette runs the one
// in ../assets/sandbox.
#include "app/game.hpp"
#include "files/io.hpp"
#include "platform/fixedtext.hpp"

#include <cstdio>
#include <string_view>

namespace {
constexpr const char* usage = "usage: lunette-run GAME\n"
                              "Runs the lunette game in GAME, a folder or a zip file that holds "
                              "scripts/main.lua.\n"
                              "Set LUNETTE_QUIET=1 to leave the engine's own lines out of "
                              "standard output.\n";
} // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '\0' || std::string_view(argv[1]).starts_with("-")) {
    std::fputs(usage, stderr);
    return 2;
  }
  const char* game = argv[1];
  return play(argc, argv, [game] {
    io::mount(game, fixedtext::mount_point);
    return true;
  });
}
