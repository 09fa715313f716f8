// audiodevice: exclusive owner of the default audio output, opened for 44100 Hz signed 16-bit
// stereo and fed by queueing. It starts paused; the first sound played or mixed unpauses it.
#pragma once

#include <SDL.h>

class audiodevice {
public:
  // The one format of everything queued on the device: sounds are converted to it at load.
  static constexpr int rate = 44100;
  static constexpr SDL_AudioFormat format = AUDIO_S16LSB;
  static constexpr int channels = 2;
  // Frames the device takes off its queue at a time, whenever it needs the next (93 ms).
  static constexpr int buffer = 4096;

  // Throws std::runtime_error when no output can be opened.
  audiodevice();
  virtual ~audiodevice();
  audiodevice(const audiodevice&) = delete;
  audiodevice& operator=(const audiodevice&) = delete;

  SDL_AudioDeviceID id() const { return id_; }

private:
  SDL_AudioDeviceID id_;
};
