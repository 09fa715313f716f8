/*
 * Builds the exception and returns it, leaving the throw to the caller. The two text functions
 * read the library's last error, so they are called before anything else can replace it.
 */
#include "platform/failure.hpp"

#include <SDL.h>
#include <fmt/format.h>
#include <physfs.h>

std::runtime_error failure::error(std::string_view call, std::string_view what) {
  return std::runtime_error(fmt::format("[{}] {}", call, what));
}

std::runtime_error failure::error(std::string_view call, std::string_view what,
                                  std::string_view detail) {
  return std::runtime_error(fmt::format("[{}] {}: {}", call, what, detail));
}

std::runtime_error failure::error(std::string_view call, std::string_view what,
                                  std::string_view subject, std::string_view reason) {
  return std::runtime_error(fmt::format("[{}] {}: {}, error: {}", call, what, subject, reason));
}

const char* failure::sdl_text() {
  return SDL_GetError();
}

// Fetching the code also clears it, so ask once per failure.
const char* failure::physfs_text() {
  return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}
