// The sprite scene on lunette: an engine built by enginefactory and the script API, with this
// program running the frames of engine::run itself so that it can time the update and draw
// passes. The scene script reaches the engine as the global `engine` (an Engine object of the
// script API), spawns through Engine:spawn() and registers its closures through
// Entity:on_update(), so every callback goes through the engine's own binding.
#include "harness.hpp"

#include "engine/engine.hpp"
#include "engine/enginefactory.hpp"
#include "input/eventmanager.hpp"
#include "input/statemanager.hpp"
#include "platform/application.hpp"
#include "platform/failure.hpp"
#include "platform/renderer.hpp"
#include "resources/resourcemanager.hpp"
#include "script/api.hpp"
#include "script/engine_api.hpp"
#include "world/entitymanager.hpp"

#include <iostream>
#include <memory>
#include <physfs.h>
#include <valgrind/callgrind.h>

int main(int argc, char** argv) {
  const bench::options o = bench::parse(argc, argv);
  application app(argc, argv);
  if (PHYSFS_mount(o.directory.c_str(), "/", 1) == 0) {
    std::fprintf(stderr, "cannot mount %s: %s\n", o.directory.c_str(), failure::physfs_text());
    return 1;
  }

  const std::shared_ptr<engine> eng =
      enginefactory().set_title("lunette sprites").set_width(800).set_height(600).create();
  entitymanager& entities = eng->entitymanager();

  script::context api;
  lua_State* state = bench::new_lua();
  script::register_api(state, api);
  script::push(state, eng);
  lua_setglobal(state, "engine");
  lua_pushinteger(state, o.n);
  lua_setglobal(state, "N");
  lua_pushliteral(state, "sprite.avif");
  lua_setglobal(state, "IMAGE");
  bench::run_file(state, o.directory + "/mover.lua");
  bench::run_file(state, o.directory + "/world.lua");
  bench::run_file(state, o.directory + "/" + o.scene);
  if (entities.entities().size() != static_cast<size_t>(o.n)) {
    std::fprintf(stderr, "the scene spawned %zu entities, not %ld\n", entities.entities().size(),
                 o.n);
    return 1;
  }

  SDL_Renderer* target = eng->renderer();
  bench::measure(o.name.c_str(), o, state, target, [&] {
    bench::passes p;
    bench::stopwatch clock;
    eng->resourcemanager().update();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      eng->eventmanager().dispatch(event);
    }
    clock.start();
    // Only the update pass counts under callgrind (tools/bench-callgrind); outside it, a no-op.
    CALLGRIND_TOGGLE_COLLECT;
    // As engine::run: the native motion's passes around the callbacks, which entities without
    // motion never reach.
    entities.advance(1.0 / 60);
    entities.update();
    entities.settle(1.0 / 60);
    CALLGRIND_TOGGLE_COLLECT;
    p.update_ns = clock.lap();
    // Through the engine's renderer each time, which first draws the quads it holds back.
    SDL_RenderClear(eng->renderer());
    clock.start();
    // Through the camera when the scene made one.
    eng->draw_entities(o.flush);
    p.draw_ns = clock.lap();
    SDL_RenderPresent(eng->renderer());
    p.present_ns = clock.lap();
    return p;
  });

  // Every entity says goodbye on standard output as it goes: keep the results readable.
  std::cout.rdbuf(nullptr);
  lua_close(state);
  return 0;
}
