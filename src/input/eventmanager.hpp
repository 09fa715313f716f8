// eventmanager: hands each platform event to every registered receiver, in registration order.
// It shares ownership of its receivers.
#pragma once

#include "input/eventreceiver.hpp"
#include "platform/noncopyable.hpp"

#include <SDL.h>
#include <memory>
#include <vector>

class eventmanager : private noncopyable {
public:
  virtual ~eventmanager() = default;

  void add_receiver(std::shared_ptr<eventreceiver> receiver);
  // Quit, keys, and the mouse's motion, buttons and wheel reach the receivers; every other event
  // is ignored.
  void dispatch(const SDL_Event& event);

private:
  std::vector<std::shared_ptr<eventreceiver>> receivers_;
};
