// enginefactory: the window settings scripts configure, and the one place where an engine's
// object graph is built and wired.
#pragma once

#include "engine/engine.hpp"

#include <memory>
#include <string>

class enginefactory {
public:
  enginefactory() = default;
  virtual ~enginefactory() = default;

  enginefactory& set_title(const std::string& title);
  enginefactory& set_width(int width);
  enginefactory& set_height(int height);
  enginefactory& set_fullscreen(bool fullscreen);
  // Whether the player may resize the window; not by default.
  enginefactory& set_resizable(bool resizable);

  // A complete engine in a new window, with its own audio device. Throws std::runtime_error when
  // a platform handle cannot be created; the handles made so far are released again.
  std::shared_ptr<engine> create() const;

private:
  std::string title_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool fullscreen_ = false;
  bool resizable_ = false;
};
