// game: a test script run as a game's scripts/main.lua, for the tests of the script API.
#pragma once

#include "host.hpp"
#include "sdl.hpp"
#include "support.hpp"
#include "tree.hpp"

#include <SDL.h>
#include <functional>
#include <stdexcept>
#include <string>

// What every such script starts with: `engine` made by a factory and a frame counter `frame`,
// bumped by a first entity before every other entity's update.
inline const std::string game_prelude = R"(
engine = EngineFactory.new():set_title("tests"):set_width(64):set_height(48):create()
frame = 0
engine:spawn():on_update(function() frame = frame + 1 end)
)";

// Mounts `t`, which holds scripts/main.lua, and runs it with SDL's video and audio up and the
// test-only globals that `extend` registers. Gives what it printed, followed by
// "error: <message>" when it ended in an error.
inline std::string play(tree& t, const std::function<void(lua_State*)>& extend) {
  sdl_init sdl(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
  t.mount();
  stdout_capture out;
  try {
    run_with(extend);
  } catch (const std::exception& e) {
    return out.take() + "error: " + e.what() + "\n";
  }
  return out.take();
}
