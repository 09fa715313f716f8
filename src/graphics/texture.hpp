// texture: pixels of the shared renderer with their size, drawn whole or in part, turned, scaled
// and tinted. The engine's one texture type: images decode into it (pixmap), texts and the blank
// that rectangles are drawn with are made from pixels the engine drew itself.
#pragma once

#include "graphics/size.hpp"
#include "graphics/tint.hpp"
#include "platform/renderer.hpp"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class texture {
public:
  // Uploads the surface's pixels, blended by alpha. Throws std::runtime_error naming `what`.
  texture(std::shared_ptr<renderer> renderer, SDL_Surface& pixels, std::string_view what);
  // A 1 x 1 block of white, to be tinted and stretched.
  static std::unique_ptr<texture> blank(std::shared_ptr<renderer> renderer);
  texture(const texture&) = delete;
  texture& operator=(const texture&) = delete;
  // Quads of it still held back are drawn first.
  ~texture();

  const size& dimensions() const { return dimensions_; }

  // Shows `pixels` from now on, blended by alpha. Two SDL textures take turns: the pixels are
  // written into the one shown before the last replace where they fit (and fill a quarter of it
  // or more), and only that part is drawn; otherwise a new one is made, with room to grow. A text
  // changing every frame then neither makes nor frees a texture per frame: a GL driver that never
  // flushes between frames (the offscreen one) holds every texture freed until it does. Throws
  // std::runtime_error naming `what`, showing what it showed before. Not for textures drawn by
  // the whole (pixmaps), whose plain draw copies all of the SDL texture.
  void replace(SDL_Surface& pixels, std::string_view what);

  // The most pixels one texture may have, whatever the renderer takes: 4096 x 4096, 64 MiB as
  // RGBA, more than any sprite, background or text needs, while a tiny file claiming more cannot
  // make the decoder, the staging surface and the texture take gigabytes between them.
  static constexpr uint32_t max_pixels = 4096 * 4096;
  // The largest sides a texture may have: the renderer's largest texture, within a side that a
  // renderer rotating in software can still allocate.
  static size side_limit(SDL_Renderer* renderer);

  // The whole texture, unscaled, top-left at (x, y), turned `angle` degrees clockwise about its
  // centre, with `alpha` as opacity. Neither draw draws anything at an angle that is no finite
  // number.
  void draw(int x, int y, double angle, uint8_t alpha) const;
  // The `source` part (nullptr: the whole) into `destination`, turned `angle` degrees clockwise
  // about the destination's centre, modulated by `colour`. The part of `source` outside the
  // texture is not drawn, nor is its share of `destination`.
  void draw(const SDL_Rect* source, const SDL_FRect& destination, double angle,
            const tint& colour) const;
  // Room for `quads` quads over the texture drawn by the whole (texture coordinates 0 to 1 span
  // it), four vertices each with their corners in order round the quad, coloured by their
  // vertices alone; draw_quads then draws the first `quads` of them: many sprites in one call.
  // Nothing may be drawn between the two.
  SDL_Vertex* quad_room(size_t quads) const;
  void draw_quads(size_t quads) const;

protected:
  // For a texture decoded from a file: a failure names the file alone, and the blending is the
  // one the texture takes over from the surface.
  struct from_file {
    std::string_view filename;
  };
  texture(std::shared_ptr<renderer> renderer, SDL_Surface& pixels, from_file file);

private:
  // Cuts a copy far larger than the window to what can land in it, where the renderer would
  // otherwise hold all of it in memory; false when none of it can.
  bool cut_to_window(SDL_Rect& part, SDL_FRect& onto, std::optional<SDL_FPoint>& centre,
                     double angle) const;

  std::shared_ptr<renderer> renderer_;
  size dimensions_;
  std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture_;
  // The texture's colour and alpha modulation as last set (tint::packed); a new texture has
  // white at 255.
  mutable uint32_t modulation_ = tint::white(255);
  // What the plain draw reads comes first, on the object's first cache line.
  // The SDL texture's own size: dimensions_ or, after replace, larger.
  size room_;
  bool stretches_in_memory_;
  // After replace: the SDL texture shown before, written into next time.
  std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> spare_{nullptr, SDL_DestroyTexture};
  size spare_room_;
  uint32_t spare_modulation_ = tint::white(255);
};
