// pixmap: one AVIF or PNG image of the asset tree as a texture of the shared renderer: its first
// image, decoded once. Exists only fully loaded, and never changes afterwards.
#pragma once

#include "graphics/texture.hpp"
#include "platform/renderer.hpp"

#include <SDL.h>
#include <memory>
#include <string>
#include <string_view>

class pixmap final : public texture {
public:
  // Reads and decodes the first image of the file, within max_pixels and side_limit; throws
  // std::runtime_error naming the file.
  pixmap(const std::shared_ptr<renderer>& renderer, const std::string& filename);
  // Never changes afterwards: shared by every entity showing the file.
  void replace(SDL_Surface& pixels, std::string_view what) = delete;
};
