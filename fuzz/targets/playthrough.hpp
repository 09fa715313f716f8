// What the sound and music targets do with the file they made: load it as a sound, then stream it
// as music and loop it, mixed under the sound. A load or a decode may only finish or throw
// std::runtime_error.
#pragma once

#include "audio/mixer.hpp"
#include "audio/music.hpp"
#include "audio/soundfx.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace playthrough {
// Takes what the mixer queues, as the device would.
struct sink final : mixer::output {
  size_t bytes = 0;
  void lock() override {}
  void unlock() override {}
  size_t queued() override { return bytes; }
  void clear() override { bytes = 0; }
  void queue(const void*, size_t n) override { bytes += n; }
  void start() override {}
};

inline void run(const char* name) {
  std::shared_ptr<const soundfx> sound;
  try {
    // Loading needs no device: only playing does.
    sound = std::make_shared<const soundfx>(nullptr, name);
  } catch (const std::runtime_error&) {
  }
  auto out = std::make_unique<sink>();
  sink& device = *out;
  mixer mix(std::move(out));
  try {
    mix.play_music(std::make_unique<music>(name), 0.5);
    if (sound) {
      mix.mix(sound, 1.0);
    }
    // The mixer's lead, then three of the device's buffers: past the end of a short piece, and
    // round again.
    for (int frame = 0; frame < 4 && mix.has_music(); ++frame) {
      device.bytes -= std::min<size_t>(device.bytes, 4096 * 4);
      mix.update();
    }
  } catch (const std::runtime_error&) {
  }
}
} // namespace playthrough
