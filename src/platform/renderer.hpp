// renderer: exclusive owner of the SDL renderer that textures, drawing and presenting go through.
#pragma once

#include <SDL.h>
#include <memory>
#include <optional>
#include <utility>

class renderer {
public:
  // The largest logical side.
  static constexpr int max_logical_side = 16384;

  // Accelerated and paced by the display's refresh. Throws std::runtime_error.
  explicit renderer(SDL_Window* window);

  operator SDL_Renderer*() const { return renderer_.get(); }

  // Drawn at this size and scaled to the window, letterboxed; 0 x 0 for the window's own size.
  // Throws std::runtime_error for a side out of range, or one side 0 without the other.
  void set_logical_size(int width, int height);
  std::pair<int, int> logical_size() const;
  // Scaled by whole numbers only, for pixel art.
  void set_integer_scale(bool whole);
  bool integer_scale() const;
  // How textures made from now on are filtered when scaled; none chosen: SDL's own choice.
  void set_filter(SDL_ScaleMode mode) { filter_ = mode; }
  std::optional<SDL_ScaleMode> filter() const { return filter_; }
  // Gives a new texture the filter chosen, if any.
  void adopt_filter(SDL_Texture* texture) const {
    if (filter_) {
      SDL_SetTextureScaleMode(texture, *filter_);
    }
  }

private:
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer_;
  std::optional<SDL_ScaleMode> filter_;
};
