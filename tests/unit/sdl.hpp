// sdl: SDL set-up for the tests. An SDL_Init/SDL_Quit guard, an environment variable set for the
// length of one test, and the window + renderer + audio device bundle that pixmaps and sounds are
// made with, with read-back of what was drawn.
#pragma once

#include "platform/audiodevice.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"

#include <SDL.h>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Sets an environment variable, and puts the old value back (or removes it) on destruction.
// SDL reads its driver variables at SDL_Init, so make this before the sdl_init it is meant for.
class scoped_env {
public:
  scoped_env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    setenv(name, value, 1);
  }
  ~scoped_env() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  scoped_env(const scoped_env&) = delete;
  scoped_env& operator=(const scoped_env&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

// Keeps the GL libraries SDL loads for the offscreen renderer (and the Mesa driver they load in
// turn) in memory until the process ends. SDL unloads them at SDL_Quit otherwise, and then all
// that they still hold for themselves looks leaked to LeakSanitizer, under library frames it can
// no longer name. A library missing on another system is simply not kept.
inline void keep_gl_libraries_loaded() {
  static const bool kept = [] {
    for (const char* library : {"libEGL.so.1", "libGL.so.1", "libEGL_mesa.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
      dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
    return true;
  }();
  (void)kept;
}

class sdl_init {
public:
  explicit sdl_init(Uint32 flags) {
    keep_gl_libraries_loaded();
    if (SDL_Init(flags) != 0) {
      throw std::runtime_error(fmt::format("SDL_Init failed: {}", SDL_GetError()));
    }
  }
  ~sdl_init() { SDL_Quit(); }
  sdl_init(const sdl_init&) = delete;
  sdl_init& operator=(const sdl_init&) = delete;
};

struct colour {
  int r, g, b;
};

// What an engine runs on: SDL, a window, its renderer and the audio device. Make it before any
// pixmap or sound, so that those are released first.
class platform {
public:
  static constexpr int width = 128;
  static constexpr int height = 96;

  platform()
      : init_(SDL_INIT_VIDEO | SDL_INIT_AUDIO), window_("lunette tests", width, height, false),
        renderer_(std::make_shared<::renderer>(window_.handle())),
        device_(std::make_shared<::audiodevice>()) {}

  const std::shared_ptr<::renderer>& renderer() const { return renderer_; }
  const std::shared_ptr<::audiodevice>& device() const { return device_; }

  // Fills the target with one colour; the engine itself never sets the draw colour.
  void clear(colour c = {0, 0, 0}) const {
    SDL_SetRenderDrawColor(*renderer_, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255);
    SDL_RenderClear(*renderer_);
  }

  // Reads the target back; call before any present (on the offscreen driver a present shows
  // nothing and leaves the back buffer undefined).
  void read_back() {
    pixels_.assign(size_t(width) * height, 0);
    if (SDL_RenderReadPixels(*renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(),
                             width * 4) != 0) {
      throw std::runtime_error(fmt::format("SDL_RenderReadPixels failed: {}", SDL_GetError()));
    }
  }

  // Whether the pixel at (x, y) of the last read-back is `want`, each channel within `tolerance`.
  testing::AssertionResult at(int x, int y, colour want, int tolerance = 0) const {
    const uint32_t p = pixels_.at(size_t(y) * width + size_t(x));
    const colour got{int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << fmt::format("pixel ({}, {}) is ({}, {}, {}), expected ({}, {}, {}) +-{}", x, y, got.r,
                          got.g, got.b, want.r, want.g, want.b, tolerance);
  }

private:
  sdl_init init_;
  window window_;
  std::shared_ptr<::renderer> renderer_;
  std::shared_ptr<::audiodevice> device_;
  std::vector<uint32_t> pixels_;
};

inline constexpr colour black{0, 0, 0};
inline constexpr colour red{255, 0, 0};
inline constexpr colour green{0, 255, 0};
inline constexpr colour blue{0, 0, 255};
inline constexpr colour white{255, 255, 255};
