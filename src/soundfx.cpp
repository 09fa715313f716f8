#include "soundfx.hpp"

#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <physfs.h>
#include <stdexcept>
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

const char* ov_text(long result) {
  switch (result) {
  case OV_FALSE:
    return "A request for an ov_read() returned 0.";
  case OV_EOF:
    return "End of file reached";
  case OV_HOLE:
    return "Missing or corrupt data in the bitstream";
  case OV_EREAD:
    return "Read error while fetching compressed data for decode";
  case OV_EFAULT:
    return "Internal inconsistency in encode or decode state. Continuing is likely not possible.";
  case OV_EIMPL:
    return "Feature not implemented";
  case OV_EINVAL:
    return "Invalid argument was passed to a call";
  case OV_ENOTVORBIS:
    return "The given file was not recognized as Ogg Vorbis data.";
  case OV_EBADHEADER:
    return "The file is apparently an Ogg Vorbis stream, but contains a corrupted or "
           "undecipherable header.";
  case OV_EVERSION:
    return "The bitstream format revision of the given file is not supported.";
  case OV_EBADLINK:
    return "The given link exists in the Vorbis data stream, but is not decipherable due to "
           "garbage or corruption.";
  case OV_ENOSEEK:
    return "File is not seekable";
  default:
    return "Unknown";
  }
}

struct decoder_closer {
  void operator()(OggVorbis_File* decoder) const { ov_clear(decoder); }
};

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
      channels_ = channels;
      rate_ = rate;
    }
    auto& target = native() ? pcm_ : pending_;
    target.insert(target.end(), data, data + bytes);
  }

  // Converts what is still gathered into the PCM.
  void finish() {
    if (pending_.empty()) {
      return;
    }
    // Mono is resampled as mono and only then doubled: half the samples to resample.
    const int channels = channels_ == 1 ? 1 : device_channels;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16LSB, static_cast<Uint8>(channels_),
                          static_cast<int>(rate_), AUDIO_S16LSB, static_cast<Uint8>(channels),
                          device_rate) < 0) {
      fail("SDL_BuildAudioCVT");
    }
    cvt.len = static_cast<int>(pending_.size());
    pending_.resize(pending_.size() * static_cast<size_t>(cvt.len_mult));
    cvt.buf = pending_.data();
    if (SDL_ConvertAudio(&cvt) != 0) {
      fail("SDL_ConvertAudio");
    }
    if (channels == device_channels) {
      pcm_.insert(pcm_.end(), pending_.begin(), pending_.begin() + cvt.len_cvt);
    } else {
      const size_t samples = static_cast<size_t>(cvt.len_cvt) / 2;
      const size_t offset = pcm_.size();
      pcm_.resize(offset + samples * 4);
      for (size_t i = 0; i < samples; ++i) {
        std::memcpy(&pcm_[offset + 4 * i], &pending_[2 * i], 2);
        std::memcpy(&pcm_[offset + 4 * i + 2], &pending_[2 * i], 2);
      }
    }
    pending_.clear();
  }

private:
  static constexpr int device_channels = 2;
  static constexpr long device_rate = 44100;

  bool native() const { return channels_ == device_channels && rate_ == device_rate; }

  [[noreturn]] void fail(const char* call) const {
    throw std::runtime_error(fmt::format("[{}] error while converting file: {}, error: {}", call,
                                         filename_, SDL_GetError()));
  }

  const std::string& filename_;
  std::vector<unsigned char>& pcm_;
  std::vector<unsigned char> pending_;
  int channels_ = device_channels;
  long rate_ = device_rate;
};
} // namespace

soundfx::soundfx(std::shared_ptr<audiodevice> device, const std::string& filename)
    : device_(std::move(device)) {
  PHYSFS_File* file = PHYSFS_openRead(filename.c_str());
  if (file == nullptr) {
    throw std::runtime_error(
        fmt::format("[PHYSFS_openRead] error while opening file: {}, error: {}", filename,
                    PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode())));
  }
  OggVorbis_File state;
  if (ov_open_callbacks(file, &state, nullptr, 0, physfs_callbacks) < 0) {
    // The decoder leaves its source open when it fails to open.
    PHYSFS_close(file);
    throw std::runtime_error("[ov_open_callbacks] error while opening file");
  }
  // From here on the decoder owns the file: ov_clear is its only close.
  const std::unique_ptr<OggVorbis_File, decoder_closer> decoder(&state);
  // After scanning a chained file the decoder may be left at the start of a later link: go back,
  // or the first links would never be heard.
  if (ov_seekable(decoder.get()) != 0 && ov_pcm_tell(decoder.get()) != 0) {
    if (const int result = ov_pcm_seek(decoder.get(), 0); result != 0) {
      throw std::runtime_error(fmt::format("[ov_pcm_seek] error while reading file: {}, error: {}",
                                           filename, ov_text(result)));
    }
  }

  converter output(filename, pcm_);
  char buffer[8192] = {};
  int link = 0;
  for (;;) {
    const long result = ov_read(decoder.get(), buffer, sizeof buffer, 0, 2, 1, &link);
    if (result < 0) {
      throw std::runtime_error(fmt::format("[ov_read] error while reading file: {}, error: {}",
                                           filename, ov_text(result)));
    }
    if (result == 0) {
      break;
    }
    // Each link of a chained file may have its own format.
    const vorbis_info* info = ov_info(decoder.get(), link);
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
