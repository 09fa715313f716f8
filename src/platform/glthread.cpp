#include "platform/glthread.hpp"

#include <cstdlib>

glthread::glthread() {
  if (std::getenv("mesa_glthread") != nullptr) {
    return;
  }
  set_option_ = setenv("mesa_glthread", "true", 1) == 0;
  // Mesa reads it as it starts on a display; a player's own MESA_DEBUG is left as it is.
  if (std::getenv("MESA_DEBUG") == nullptr) {
    set_quiet_ = setenv("MESA_DEBUG", "silent", 1) == 0;
  }
}

glthread::~glthread() {
  if (set_quiet_) {
    unsetenv("MESA_DEBUG");
  }
  if (set_option_) {
    unsetenv("mesa_glthread");
  }
}
