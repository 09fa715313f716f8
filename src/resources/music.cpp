/*
 * Decodes an in-memory Ogg Vorbis stream on demand into 16-bit frames in the device's layout.
 * read() hands out what lies in ready_ and calls decode() whenever that runs dry; decode() passes
 * each chunk to convert(), which appends it to ready_ as it is or sends it through an SDL audio
 * stream that drain_stream() empties. The decoder keeps a pointer to source_, which in turn points
 * at bytes_, so neither may move or go away before ov_clear.
 */
#include "resources/music.hpp"

#include "platform/audiodevice.hpp"
#include "platform/failure.hpp"
#include "resources/io.hpp"
#include "resources/vorbis.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
using memory = music::source;

// Follows fread: only whole items are copied and the rest stays unread. With 10 bytes left, a size
// of 4 and a count of 5, it copies 8 bytes and returns 2.
size_t memory_read(void* buffer, size_t size, size_t count, void* source) {
  auto* m = static_cast<memory*>(source);
  // Keeps the division below from dividing by zero.
  if (size == 0) {
    return 0;
  }
  const size_t left = m->bytes->size() - m->at;
  const size_t whole = std::min(count, left / size);
  // An empty file has no data() to copy from.
  if (whole == 0) {
    return 0;
  }
  std::memcpy(buffer, m->bytes->data() + m->at, whole * size);
  m->at += whole * size;
  return whole;
}

// Accepts targets from 0 up to and including the length; a refused seek leaves the position alone.
// With 100 bytes and the position at 40, SEEK_CUR takes offsets from -40 to 60. This keeps `at`
// within the size, so the subtraction in memory_read cannot wrap.
int memory_seek(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<memory*>(source);
  const auto length = static_cast<ogg_int64_t>(m->bytes->size());
  ogg_int64_t base = 0;
  switch (whence) {
  case SEEK_SET:
    break;
  case SEEK_CUR:
    base = static_cast<ogg_int64_t>(m->at);
    break;
  case SEEK_END:
    base = length;
    break;
  default:
    return -1;
  }
  // Checked before adding, so that no offset can overflow.
  if (offset < -base || offset > length - base) {
    return -1;
  }
  m->at = static_cast<size_t>(base + offset);
  return 0;
}

// The bytes belong to the music object, so ov_clear has nothing to release here.
int memory_close(void*) {
  return 0;
}

long memory_tell(void* source) {
  return static_cast<long>(static_cast<memory*>(source)->at);
}

constexpr ov_callbacks memory_callbacks{memory_read, memory_seek, memory_close, memory_tell};

constexpr int frame_samples = audiodevice::channels;
} // namespace

music::music(const std::string& filename)
    : filename_(filename), bytes_(io::read(filename)), source_{&bytes_, 0} {
  // Read in growing steps, which leave up to as much again reserved: the piece keeps its size.
  bytes_.shrink_to_fit();
  if (ov_open_callbacks(&source_, &state_, nullptr, 0, memory_callbacks) < 0) {
    throw failure::error("ov_open_callbacks", "error while opening file");
  }
  // The first link's format is checked now, so that a piece no sound could be fails here.
  const vorbis_info* info = ov_info(&state_, -1);
  // The destructor does not run when a constructor throws, so each failure after a successful open
  // clears the decoder itself.
  if (info == nullptr) {
    ov_clear(&state_);
    throw failure::error("ov_info", "error while reading the format of file", filename_,
                         "no format for link 0");
  }
  try {
    vorbis::check_format(filename_, info->channels, info->rate);
  } catch (...) {
    ov_clear(&state_);
    throw;
  }
  // Opening scans a chained file to its end: start from the first link.
  if (const int result = ov_raw_seek(&state_, 0); result != 0) {
    ov_clear(&state_);
    throw failure::error("ov_raw_seek", "error while reading file", filename_,
                         vorbis::error_text(result));
  }
}

music::~music() {
  if (stream_ != nullptr) {
    SDL_FreeAudioStream(stream_);
  }
  ov_clear(&state_);
}

size_t music::read(int16_t* out, size_t frames) {
  size_t done = 0;
  while (done < frames) {
    const size_t ready = (ready_.size() - ready_at_) / frame_samples;
    if (ready == 0) {
      ready_.clear();
      ready_at_ = 0;
      if (!decode()) {
        break;
      }
      // Looks again instead of copying: a successful decode may add no frames, as after a rewind
      // or while the converter holds its input back.
      continue;
    }
    const size_t take = std::min(ready, frames - done);
    std::memcpy(out + done * frame_samples, ready_.data() + ready_at_,
                take * frame_samples * sizeof(int16_t));
    ready_at_ += take * frame_samples;
    done += take;
  }
  return done;
}

bool music::decode() {
  char buffer[8192];
  int link = 0;
  // One call returns samples of a single link, so the format looked up for `link` fits the whole
  // buffer.
  const long result = ov_read(&state_, buffer, sizeof buffer, 0, 2, 1, &link);
  if (result < 0) {
    throw failure::error("ov_read", "error while reading file", filename_,
                         vorbis::error_text(result));
  }
  if (result == 0) {
    // The end: back to the start, unless the whole pass gave nothing to hear. A converter keeps
    // going across the join, so the end flows into the start as a loop should.
    if (!heard_) {
      return false;
    }
    // Each pass has to prove itself again: if the next one decodes nothing, decode() returns false
    // and read() ends instead of rewinding forever.
    heard_ = false;
    if (const int seek = ov_raw_seek(&state_, 0); seek != 0) {
      throw failure::error("ov_raw_seek", "error while reading file", filename_,
                           vorbis::error_text(seek));
    }
    return true;
  }
  heard_ = true;
  const vorbis_info* info = ov_info(&state_, link);
  if (info == nullptr) {
    throw failure::error("ov_info", "error while reading the format of file", filename_,
                         "no format for link " + std::to_string(link));
  }
  convert(info->channels, info->rate, buffer, static_cast<size_t>(result));
  return true;
}

void music::convert(int channels, long rate, const char* data, size_t bytes) {
  // channels_ starts at 0, which no Vorbis link has, so the first chunk always sets up the format.
  if (channels != channels_ || rate != rate_) {
    vorbis::check_format(filename_, channels, rate);
    // What the old link's converter still holds comes first.
    if (stream_ != nullptr) {
      SDL_AudioStreamFlush(stream_);
      drain_stream();
      SDL_FreeAudioStream(stream_);
      // Null selects the direct copy below, which is what a native link following a converted one
      // needs.
      stream_ = nullptr;
    }
    channels_ = channels;
    rate_ = rate;
    if (channels != audiodevice::channels || rate != audiodevice::rate) {
      stream_ =
          SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(channels), static_cast<int>(rate),
                             audiodevice::format, audiodevice::channels, audiodevice::rate);
      if (stream_ == nullptr) {
        throw failure::error("SDL_NewAudioStream", "error while converting file", filename_,
                             failure::sdl_text());
      }
    }
  }
  if (stream_ == nullptr) {
    const auto* samples = reinterpret_cast<const int16_t*>(data);
    ready_.insert(ready_.end(), samples, samples + bytes / sizeof(int16_t));
    return;
  }
  if (SDL_AudioStreamPut(stream_, data, static_cast<int>(bytes)) != 0) {
    throw failure::error("SDL_AudioStreamPut", "error while converting file", filename_,
                         failure::sdl_text());
  }
  drain_stream();
}

// Grows ready_ by what SDL reports, lets SDL write there, then trims to what arrived: 400 bytes
// add 200 samples, and a negative result adds none.
void music::drain_stream() {
  const int available = SDL_AudioStreamAvailable(stream_);
  if (available <= 0) {
    return;
  }
  const size_t at = ready_.size();
  ready_.resize(at + static_cast<size_t>(available) / sizeof(int16_t));
  const int got = SDL_AudioStreamGet(stream_, ready_.data() + at, available);
  ready_.resize(at + static_cast<size_t>(std::max(got, 0)) / sizeof(int16_t));
}
