// failure: the one shape of the engine's failure messages, "[call] what: subject, error: reason",
// and the libraries' own texts for their last error, looked up here and nowhere else.
#pragma once

#include "platform/fixedtext.hpp"

#include <stdexcept>
#include <string_view>

namespace failure {
// "[call] what"
std::runtime_error error(std::string_view call, std::string_view what);
// "[call] what: detail"
std::runtime_error error(std::string_view call, std::string_view what, std::string_view detail);
// "[call] what: subject, error: reason", where the subject is usually the file being loaded.
std::runtime_error error(std::string_view call, std::string_view what, std::string_view subject,
                         std::string_view reason);
// The same, for one of the fixed messages.
template <typename... Tail>
std::runtime_error error(const fixedtext::failure& text, const Tail&... tail) {
  return error(text.call, text.what, tail...);
}

// SDL's text for the last failure of an SDL call on this thread.
const char* sdl_text();
// PhysFS's text for the last failure of a PhysFS call on this thread.
const char* physfs_text();
} // namespace failure
