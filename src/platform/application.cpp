#include "platform/application.hpp"

#include <SDL.h>
#include <curl/curl.h>
#include <physfs.h>

// Start-up results are not examined: a failure shows up as the failure of a dependent call.
application::application(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_ALL);
  SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
  PHYSFS_init(argc > 0 ? argv[0] : nullptr);
}

application::~application() {
  PHYSFS_deinit();
  SDL_Quit();
  curl_global_cleanup();
}
