// eventlistener: what sees every platform event, in order, after the receivers have had it. The
// receivers keep the per-frame record; a listener is for a game that must see each event itself.
#pragma once

#include <SDL.h>

class eventlistener {
public:
  virtual ~eventlistener() = default;
  // Whether on_event wants events now; only then does the frame's bound on events apply.
  virtual bool listening() const = 0;
  virtual void on_event(const SDL_Event& event) = 0;
};
