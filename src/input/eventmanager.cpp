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
    // Repeats are delivered like first presses.
    const auto key = static_cast<keyevent>(event.key.keysym.sym);
    for (const auto& receiver : receivers_) {
      if (event.type == SDL_KEYDOWN) {
        receiver->on_keydown(key);
      } else {
        receiver->on_keyup(key);
      }
    }
    break;
  }
  default:
    break;
  }
}
