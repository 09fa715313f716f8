#include "resources/soundfx.hpp"

#include "platform/failure.hpp"
#include "resources/io.hpp"
#include "resources/vorbis.hpp"

#include <SDL.h>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

namespace {
size_t ovPHYSFS_read(void* buffer, size_t size, size_t count, void* source) {
  if (size == 0) {
    return 0;
  }
  const PHYSFS_sint64 read =
      PHYSFS_readBytes(static_cast<PHYSFS_File*>(source), buffer, size * count);
  return read <= 0 ? 0 : static_cast<size_t>(read) / size;
}

int ovPHYSFS_seek(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<PHYSFS_File*>(source);
  PHYSFS_sint64 target = 0;
  switch (whence) {
  case SEEK_SET:
    target = offset;
    break;
  case SEEK_CUR:
    target = PHYSFS_tell(file) + offset;
    break;
  case SEEK_END:
    target = PHYSFS_fileLength(file) + offset;
    break;
  default:
    return -1;
  }
  if (target < 0) {
    return -1;
  }
  return PHYSFS_seek(file, static_cast<PHYSFS_uint64>(target)) != 0 ? 0 : -1;
}

int ovPHYSFS_close(void* source) {
  PHYSFS_close(static_cast<PHYSFS_File*>(source));
  return 0;
}

long ovPHYSFS_tell(void* source) {
  return PHYSFS_tell(static_cast<PHYSFS_File*>(source));
}

constexpr ov_callbacks physfs_callbacks{ovPHYSFS_read, ovPHYSFS_seek, ovPHYSFS_close,
                                        ovPHYSFS_tell};

struct decoder_closer {
  void operator()(OggVorbis_File* decoder) const { ov_clear(decoder); }
};

// The most PCM one file may decode to, and the most it may become on the device: more than 25
// minutes of 44100 Hz stereo, far more than any sound a game plays whole, yet small enough that
// SDL's int lengths (the conversion buffer, len times len_mult) and its 32-bit queue length can
// never overflow.
constexpr size_t max_pcm_bytes = size_t{256} << 20;
static_assert(max_pcm_bytes <= size_t{INT_MAX});

// What ov_read is asked for below: signed 16-bit little-endian samples.
constexpr SDL_AudioFormat decoded_format = AUDIO_S16LSB;
static_assert(audiodevice::format == decoded_format,
              "decoded PCM of the device's rate and channels is queued as it is");

// Brings decoded PCM to the device's format. Data already in it is kept byte for byte; any other
// rate or channel count is gathered and converted whole by SDL, one run of equal format at a
// time, so that a chained file whose links differ converts each link correctly. (SDL's streaming
// converter would drop the resampler's last milliseconds on flush.)
class converter {
public:
  converter(const std::string& filename, std::vector<unsigned char>& pcm)
      : filename_(filename), pcm_(pcm) {}

  void put(int channels, long rate, const char* data, size_t bytes) {
    if (channels != channels_ || rate != rate_) {
      finish();
      start(channels, rate);
    }
    decoded_ += bytes;
    if (decoded_ > max_pcm_bytes) {
      too_long();
    }
    if (native()) {
      if (pcm_.size() + bytes > max_pcm_bytes) {
        too_long();
      }
      pcm_.insert(pcm_.end(), data, data + bytes);
      return;
    }
    // Checked before gathering, so that neither the buffer SDL converts in nor its result can
    // pass the cap.
    const size_t gathered = pending_.size() + bytes;
    if (gathered > max_pcm_bytes / static_cast<size_t>(cvt_.len_mult) ||
        pcm_.size() + converted_size(gathered) > max_pcm_bytes) {
      too_long();
    }
    pending_.insert(pending_.end(), data, data + bytes);
  }

  // Converts what is still gathered into the PCM.
  void finish() {
    if (pending_.empty()) {
      return;
    }
    cvt_.len = static_cast<int>(pending_.size());
    pending_.resize(pending_.size() * static_cast<size_t>(cvt_.len_mult));
    cvt_.buf = pending_.data();
    if (SDL_ConvertAudio(&cvt_) != 0) {
      throw failure::error("SDL_ConvertAudio", "error while converting file", filename_,
                           failure::sdl_text());
    }
    if (channels_ != 1) {
      pcm_.insert(pcm_.end(), pending_.begin(), pending_.begin() + cvt_.len_cvt);
    } else {
      const size_t samples = static_cast<size_t>(cvt_.len_cvt) / 2;
      const size_t offset = pcm_.size();
      pcm_.resize(offset + samples * 4);
      for (size_t i = 0; i < samples; ++i) {
        std::memcpy(&pcm_[offset + 4 * i], &pending_[2 * i], 2);
        std::memcpy(&pcm_[offset + 4 * i + 2], &pending_[2 * i], 2);
      }
    }
    pending_.clear();
    pending_.shrink_to_fit();
  }

private:
  void start(int channels, long rate) {
    vorbis::check_format(filename_, channels, rate);
    channels_ = channels;
    rate_ = rate;
    if (native()) {
      return;
    }
    // Mono is resampled as mono and only then doubled: half the samples to resample.
    if (SDL_BuildAudioCVT(&cvt_, decoded_format, static_cast<Uint8>(channels),
                          static_cast<int>(rate), audiodevice::format,
                          static_cast<Uint8>(channels == 1 ? 1 : audiodevice::channels),
                          audiodevice::rate) < 0) {
      throw failure::error("SDL_BuildAudioCVT", "error while converting file", filename_,
                           failure::sdl_text());
    }
  }

  // What `bytes` of gathered PCM become on the device, rounded up.
  size_t converted_size(size_t bytes) const {
    const double doubled = channels_ == 1 ? 2.0 : 1.0;
    return static_cast<size_t>(static_cast<double>(bytes) * cvt_.len_ratio * doubled) + 16;
  }

  bool native() const { return channels_ == audiodevice::channels && rate_ == audiodevice::rate; }

  [[noreturn]] void too_long() const {
    throw failure::error("ov_read", "error while reading file", filename_,
                         fmt::format("more than {} bytes of PCM", max_pcm_bytes));
  }

  const std::string& filename_;
  std::vector<unsigned char>& pcm_;
  std::vector<unsigned char> pending_;
  SDL_AudioCVT cvt_{};
  size_t decoded_ = 0;
  int channels_ = audiodevice::channels;
  long rate_ = audiodevice::rate;
};
} // namespace

soundfx::soundfx(std::shared_ptr<audiodevice> device, const std::string& filename)
    : device_(std::move(device)) {
  io::file file = io::open(filename);
  OggVorbis_File state;
  // The decoder leaves its source open when it fails to open: the handle still closes it then.
  if (ov_open_callbacks(file.get(), &state, nullptr, 0, physfs_callbacks) < 0) {
    throw failure::error("ov_open_callbacks", "error while opening file");
  }
  // From here on the decoder owns the file: ov_clear is its only close.
  file.release();
  const std::unique_ptr<OggVorbis_File, decoder_closer> decoder(&state);
  // After scanning a chained file the decoder may be left at the start of a later link: go back,
  // or the first links would never be heard. A raw seek only moves to the first page; a PCM seek
  // also decodes up to the target, and on some damaged files that leaves libogg's stream state
  // such that the next ov_read makes it memmove a negative size.
  if (ov_seekable(decoder.get()) != 0 && ov_raw_tell(decoder.get()) != 0) {
    if (const int result = ov_raw_seek(decoder.get(), 0); result != 0) {
      throw failure::error("ov_raw_seek", "error while reading file", filename,
                           vorbis::error_text(result));
    }
  }

  converter output(filename, pcm_);
  char buffer[8192] = {};
  int link = 0;
  for (;;) {
    const long result = ov_read(decoder.get(), buffer, sizeof buffer, 0, 2, 1, &link);
    if (result < 0) {
      throw failure::error("ov_read", "error while reading file", filename,
                           vorbis::error_text(result));
    }
    if (result == 0) {
      break;
    }
    // Each link of a chained file may have its own format.
    const vorbis_info* info = ov_info(decoder.get(), link);
    if (info == nullptr) {
      throw failure::error("ov_info", "error while reading the format of file", filename,
                           fmt::format("no format for link {}", link));
    }
    output.put(info->channels, info->rate, buffer, static_cast<size_t>(result));
  }
  output.finish();
}

void soundfx::play() const {
  const SDL_AudioDeviceID id = device_->id();
  SDL_ClearQueuedAudio(id);
  SDL_PauseAudioDevice(id, 0);
  SDL_QueueAudio(id, pcm_.data(), static_cast<Uint32>(pcm_.size()));
}
