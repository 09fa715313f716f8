#include "input/eventmanager.hpp"

void eventmanager::add_receiver(std::shared_ptr<eventreceiver> receiver) {
  receivers_.push_back(std::move(receiver));
}

void eventmanager::dispatch(const SDL_Event& event) {
  switch (event.type) {
  case SDL_QUIT:
    for (const auto& receiver : receivers_) {
      receiver->on_quit();
    }
    break;
  case SDL_KEYDOWN:
  case SDL_KEYUP: {
    // Repeats are delivered like first presses; only a first press is also a keypress.
    const auto key = static_cast<keyevent>(event.key.keysym.sym);
    for (const auto& receiver : receivers_) {
      if (event.type == SDL_KEYDOWN) {
        receiver->on_keydown(key);
        if (event.key.repeat == 0) {
          receiver->on_keypress(key);
        }
      } else {
        receiver->on_keyup(key);
      }
    }
    break;
  }
  case SDL_MOUSEMOTION:
    for (const auto& receiver : receivers_) {
      receiver->on_mousemotion(event.motion.x, event.motion.y);
    }
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    const auto button = static_cast<mousebutton>(event.button.button);
    for (const auto& receiver : receivers_) {
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        receiver->on_mousedown(button);
      } else {
        receiver->on_mouseup(button);
      }
    }
    break;
  }
  case SDL_MOUSEWHEEL: {
    // A flipped wheel (natural scrolling) reports the other way round: undone, so that the sign
    // follows the fingers' movement on every system.
    const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    for (const auto& receiver : receivers_) {
      receiver->on_mousewheel(sign * event.wheel.preciseX, sign * event.wheel.preciseY);
    }
    break;
  }
  default:
    break;
  }
}
