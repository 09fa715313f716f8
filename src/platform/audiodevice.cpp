#include "platform/audiodevice.hpp"

#include "platform/failure.hpp"
#include "platform/fixedtext.hpp"

namespace {
SDL_AudioDeviceID open_default_output() {
  SDL_AudioSpec desired{};
  desired.freq = audiodevice::rate;
  desired.format = audiodevice::format;
  desired.channels = audiodevice::channels;
  desired.samples = audiodevice::buffer;
  // No changes allowed: SDL converts to the hardware, callers always deliver this format.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &desired, nullptr, 0);
  if (id == 0) {
    throw failure::error(fixedtext::open_audio_device, failure::sdl_text());
  }
  return id;
}
} // namespace

audiodevice::audiodevice() : id_(open_default_output()) {}

audiodevice::~audiodevice() {
  SDL_CloseAudioDevice(id_);
}
