// glthread: while one lives, a window and renderer made run Mesa's side of GL on a thread of its
// own (its `mesa_glthread` option), off the thread the game runs on, unless the player set that
// option. Mesa tells standard error when the environment sets an option; that note, which the
// player did not ask for, is kept off it. Other drivers ignore both.
#pragma once

#include "platform/noncopyable.hpp"

class glthread : noncopyable {
public:
  glthread();
  ~glthread();

private:
  bool set_option_ = false;
  bool set_quiet_ = false;
};
