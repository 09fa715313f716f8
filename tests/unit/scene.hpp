// scene: the image fixtures and fonts, the platform, and entities drawn on it and read back
// from the offscreen renderer, for the tests of what entities show.
#pragma once

#include "graphics/font.hpp"
#include "resources/resourcemanager.hpp"
#include "sdl.hpp"
#include "support.hpp"
#include "tree.hpp"
#include "world/entitymanager.hpp"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {
const std::string fixtures = LUNETTE_FIXTURES;

std::string system_font() {
  std::ifstream file(font::default_path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A tree with the image fixtures and fonts, the platform, and entities drawn on it.
struct scene {
  tree files;
  platform sdl;
  std::shared_ptr<resourcemanager> resources;
  entitymanager manager;

  scene() {
    const std::string font = system_font();
    files.fixture("images/corners.avif", fixtures + "/images/corners_64x32.avif")
        .fixture("images/white.avif", fixtures + "/images/white_32x32.avif")
        .file("fonts/sans.ttf", font)
        .file("fonts/truncated.ttf", font.substr(0, 2000))
        .file("fonts/garbage.ttf", std::string(4096, '\x5a'))
        .file("fonts/empty.ttf", "")
        .mount();
    resources = std::make_shared<resourcemanager>(sdl.renderer(), sdl.device());
  }

  std::shared_ptr<entity> spawn(const char* image = nullptr) {
    auto e = manager.create("TODO");
    manager.add(e);
    e->set_resourcemanager(resources);
    if (image != nullptr) {
      const stdout_capture quiet;
      e->set_pixmap(image);
    }
    return e;
  }

  void frame() {
    sdl.clear();
    manager.draw();
    sdl.read_back();
  }

  // Every pixel of the last read-back, to compare two frames.
  std::vector<uint32_t> pixels() {
    std::vector<uint32_t> all(size_t(platform::width) * platform::height);
    SDL_RenderReadPixels(*sdl.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, all.data(),
                         platform::width * 4);
    return all;
  }
};

struct sample {
  int x, y;
  colour expected;
};

void expect_samples(const scene& s, std::initializer_list<sample> samples, const char* name) {
  for (const auto& [x, y, expected] : samples) {
    EXPECT_TRUE(s.sdl.at(x, y, expected, 2)) << name;
  }
}

std::string error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}
} // namespace
