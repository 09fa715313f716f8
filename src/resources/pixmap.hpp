// pixmap: one AVIF image of the asset tree, decoded once into a texture of the shared renderer.
// Exists only fully loaded, and never changes afterwards.
#pragma once

#include "platform/renderer.hpp"
#include "resources/texture.hpp"

#include <memory>
#include <string>

class pixmap final : public texture {
public:
  // Reads and decodes the first image of the file, within max_pixels and side_limit; throws
  // std::runtime_error naming the file.
  pixmap(const std::shared_ptr<renderer>& renderer, const std::string& filename);
};
