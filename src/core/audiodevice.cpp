#include "core/audiodevice.hpp"

#include <fmt/format.h>
#include <stdexcept>

namespace {
SDL_AudioDeviceID open_default_output() {
  SDL_AudioSpec desired{};
  desired.freq = audiodevice::rate;
  desired.format = audiodevice::format;
  desired.channels = audiodevice::channels;
  desired.samples = 4096;
  // No changes allowed: SDL converts to the hardware, callers always deliver this format.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &desired, nullptr, 0);
  if (id == 0) {
    throw std::runtime_error(
        fmt::format("[SDL_OpenAudioDevice] error while opening audio device: {}", SDL_GetError()));
  }
  return id;
}
} // namespace

audiodevice::audiodevice() : id_(open_default_output()) {}

audiodevice::~audiodevice() {
  SDL_CloseAudioDevice(id_);
}
