#include "audio/soundfx.hpp"

#include "audio/vorbis.hpp"
#include "files/io.hpp"

#include <SDL.h>
#include <climits>

namespace {
// The most PCM one file may decode to, and the most it may become on the device: more than 25
// minutes of 44100 Hz stereo, far more than any sound a game plays whole, yet small enough that
// SDL's int lengths (the conversion buffer, len times len_mult) and its 32-bit queue length can
// never overflow.
constexpr size_t max_pcm_bytes = size_t{256} << 20;
static_assert(max_pcm_bytes <= size_t{INT_MAX});
} // namespace

soundfx::soundfx(std::shared_ptr<audiodevice> device, const std::string& filename)
    : device_(std::move(device)) {
  vorbis::decoder decoder(io::open(filename), filename);
  vorbis::converter output(filename, pcm_, max_pcm_bytes);
  char buffer[8192] = {};
  int channels = 0;
  long rate = 0;
  while (const size_t got = decoder.read(buffer, sizeof buffer, channels, rate)) {
    output.put(channels, rate, buffer, got);
  }
  output.finish();
}

void soundfx::play() const {
  const SDL_AudioDeviceID id = device_->id();
  SDL_ClearQueuedAudio(id);
  SDL_PauseAudioDevice(id, 0);
  SDL_QueueAudio(id, pcm_.data(), static_cast<Uint32>(pcm_.size()));
}
