// pixmap: one AVIF image of the asset tree, decoded once into a texture of the shared renderer.
// Exists only fully loaded, and never changes afterwards.
#pragma once

#include "platform/renderer.hpp"
#include "resources/size.hpp"
#include "resources/tint.hpp"

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <string>

class pixmap {
public:
  // Reads and decodes the first image of the file; throws std::runtime_error naming the file.
  pixmap(std::shared_ptr<renderer> renderer, const std::string& filename);

  const size& dimensions() const { return dimensions_; }

  // The most pixels one image may have, whatever the renderer takes: 4096 x 4096, 64 MiB as RGBA,
  // more than any sprite or background needs, while a tiny file claiming more cannot make the
  // decoder, the staging surface and the texture take gigabytes between them. Texts the engine
  // draws are held to the same.
  static constexpr uint32_t max_pixels = 4096 * 4096;
  // The largest sides an image may have: the renderer's largest texture, within a side that a
  // renderer rotating in software can still allocate.
  static size side_limit(SDL_Renderer* renderer);

  // The whole image, unscaled, top-left at (x, y), turned `angle` degrees clockwise about its
  // centre, with `alpha` as opacity.
  void draw(int x, int y, double angle, uint8_t alpha) const;
  // The `source` part of the image (nullptr: the whole) into `destination`, turned `angle`
  // degrees clockwise about the destination's centre, modulated by `colour`.
  void draw(const SDL_Rect* source, const SDL_FRect& destination, double angle,
            const tint& colour) const;

private:
  std::shared_ptr<renderer> renderer_;
  size dimensions_;
  std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture_;
  // The texture's colour and alpha modulation as last set (tint::packed); a new texture has
  // white at 255.
  mutable uint32_t modulation_ = tint::white(255);
};
