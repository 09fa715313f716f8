#include "audio/music.hpp"

#include "files/io.hpp"
#include "platform/audiodevice.hpp"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t frame_bytes = audiodevice::channels * sizeof(int16_t);
} // namespace

// Music plays as long as it is asked to: no cap on what it decodes.
music::music(const std::string& filename)
    : filename_(filename), decoder_(io::stream(filename), filename_),
      output_(filename_, ready_, SIZE_MAX) {}

size_t music::read(int16_t* out, size_t frames) {
  size_t done = 0;
  while (done < frames) {
    const size_t ready = (ready_.size() - ready_at_) / frame_bytes;
    if (ready == 0) {
      ready_.clear();
      ready_at_ = 0;
      if (!decode()) {
        break;
      }
      continue;
    }
    const size_t take = std::min(ready, frames - done);
    std::memcpy(out + done * audiodevice::channels, ready_.data() + ready_at_, take * frame_bytes);
    ready_at_ += take * frame_bytes;
    done += take;
  }
  return done;
}

bool music::decode() {
  char buffer[8192];
  int channels = 0;
  long rate = 0;
  const size_t got = decoder_.read(buffer, sizeof buffer, channels, rate);
  if (got == 0) {
    // The end: back to the start, unless the whole pass gave nothing to hear.
    if (!heard_) {
      return false;
    }
    heard_ = false;
    decoder_.rewind();
    return true;
  }
  heard_ = true;
  output_.put(channels, rate, buffer, got);
  return true;
}
