// audiodevice: exclusive owner of the default audio output, opened for 44100 Hz signed 16-bit
// stereo and fed by queueing. It starts paused; playing a sound unpauses it.
#pragma once

#include <SDL.h>

class audiodevice {
public:
  // Throws std::runtime_error when no output can be opened.
  audiodevice();
  virtual ~audiodevice();
  audiodevice(const audiodevice&) = delete;
  audiodevice& operator=(const audiodevice&) = delete;

  SDL_AudioDeviceID id() const { return id_; }

private:
  SDL_AudioDeviceID id_;
};
