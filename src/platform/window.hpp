// window: exclusive owner of the one SDL window of an engine.
#pragma once

#include <SDL.h>
#include <memory>
#include <string>
#include <utility>

class window {
public:
  // The largest side set_size takes, and the smallest.
  static constexpr int max_side = 16384;
  static constexpr int min_side = 1;

  // A centred window; full screen is the real video-mode switch, and a resizable one can be
  // resized by the player. Throws std::runtime_error.
  window(const std::string& title, int width, int height, bool fullscreen, bool resizable = false);

  SDL_Window* handle() const { return window_.get(); }

  // While running. Each throws std::runtime_error when SDL refuses, or for a side out of range.
  std::string title() const;
  void set_title(const std::string& title);
  // In the window's own coordinates, as the system reports them.
  std::pair<int, int> size() const;
  void set_size(int width, int height);
  // Full screen at the desktop's own resolution, or back to a window.
  bool is_fullscreen() const;
  void set_fullscreen(bool fullscreen);

private:
  std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window_;
};
