// fontinput: what the font and text targets share: the offscreen renderer they draw on, the
// default font's bytes, and how an input becomes a font file.
#pragma once

#include "graphics/font.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

struct fontplatform {
  fontplatform() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
      std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
      std::abort();
    }
  }
  // Never quit: SDL, SDL_ttf and the GL driver live as long as the process, like in the engine.
  window screen{"lunette fuzz", 64, 64, false};
  std::shared_ptr<renderer> target = std::make_shared<renderer>(screen.handle());
  std::vector<uint8_t> base = *font::read("");
};

// Whether the input starts as a font file does.
inline bool whole_font(const uint8_t* data, size_t size) {
  static const char* const tags[] = {"\x00\x01\x00\x00", "OTTO", "true", "ttcf", "typ1"};
  for (const char* tag : tags) {
    if (size >= 12 && std::memcmp(data, tag, 4) == 0) {
      return true;
    }
  }
  return false;
}

// The default font with the input's 4-byte edits: a 24-bit offset and the byte put there.
inline std::vector<uint8_t> damaged(std::vector<uint8_t> font, const uint8_t* edits, size_t size) {
  for (size_t i = 0; i + 4 <= size; i += 4) {
    const size_t at = (size_t(edits[i]) << 16 | size_t(edits[i + 1]) << 8 | edits[i + 2]);
    font[at % font.size()] = edits[i + 3];
  }
  return font;
}
