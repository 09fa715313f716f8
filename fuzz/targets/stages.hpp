// stages: SDL on the offscreen driver, and a window with a renderer of each kind the engine meets:
// SDL's software one, which stretches, turns and fills in memory, and its OpenGL one, below whose
// queue textured quads are batched. SDL reads each driver's name as it makes the window or the
// renderer, so both are set first. Never quit: SDL lives as long as the process, as in the engine.
#pragma once

#include "platform/renderer.hpp"
#include "platform/window.hpp"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

struct stage {
  explicit stage(const char* driver)
      : screen((setenv("SDL_RENDER_DRIVER", driver, 1), "lunette fuzz"), 64, 48, false),
        target(std::make_shared<renderer>(screen.handle())) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(*target, &info) != 0 || std::strcmp(info.name, driver) != 0) {
      std::fprintf(stderr, "stages: no %s renderer\n", driver);
      std::abort();
    }
  }
  window screen;
  std::shared_ptr<renderer> target;
};

struct stages {
  // Whether an input asking for the software renderer gets it. fuzz/replay, fuzzing each target
  // for seconds in CI, sets LUNETTE_FUZZ_OPENGL_ONLY: SDL's software renderer still asks for
  // gigabytes on some inputs (fuzz/README.md), which a short run must not meet by chance.
  static bool software_allowed() { return std::getenv("LUNETTE_FUZZ_OPENGL_ONLY") == nullptr; }

  stages() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
      std::abort();
    }
  }
  stage software{"software"};
  stage opengl{"opengl"};
};
