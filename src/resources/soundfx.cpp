#include "resources/soundfx.hpp"

#include "platform/failure.hpp"
#include "resources/io.hpp"
#include "resources/vorbis.hpp"

#include <SDL.h>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <numeric>
#include <optional>
#include <set>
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

// The serial number that a link of a chained Ogg file shares with an earlier link, if any.
// libvorbisfile tells links apart by serial number alone, and reads such a file as damaged.
std::optional<uint32_t> shared_serial(const std::vector<uint8_t>& bytes) {
  std::set<uint32_t> earlier;
  std::set<uint32_t> current;
  bool in_data = false;
  size_t at = 0;
  while (at + 27 <= bytes.size() && std::memcmp(&bytes[at], "OggS", 4) == 0) {
    const uint32_t serial = uint32_t{bytes[at + 14]} | uint32_t{bytes[at + 15]} << 8 |
                            uint32_t{bytes[at + 16]} << 16 | uint32_t{bytes[at + 17]} << 24;
    const size_t segments = bytes[at + 26];
    if (at + 27 + segments > bytes.size()) {
      break;
    }
    if ((bytes[at + 5] & 0x02) != 0) {
      // Pages that begin streams after data pages begin the next link.
      if (in_data) {
        earlier.merge(current);
        current.clear();
        in_data = false;
      }
      if (earlier.contains(serial)) {
        return serial;
      }
      current.insert(serial);
    } else {
      in_data = true;
    }
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) {
      body += bytes[at + 27 + i];
    }
    at += 27 + segments + body;
  }
  return std::nullopt;
}

// Fails with what libvorbisfile reported, or with the shared serial number that made it fail.
[[noreturn]] void read_failed(const char* call, const char* what, const std::string& filename,
                              long result) {
  std::optional<uint32_t> serial;
  try {
    serial = shared_serial(io::read(filename));
  } catch (const std::runtime_error&) {
  }
  if (serial) {
    throw failure::error(call, what, filename,
                         fmt::format("two links of the chained file share the serial number {}; "
                                     "each link needs a serial number of its own",
                                     *serial));
  }
  throw failure::error(call, what, filename, vorbis::error_text(result));
}

struct decoder_closer {
  void operator()(OggVorbis_File* decoder) const { ov_clear(decoder); }
};

// The most PCM one file may decode to, and the most it may become on the device: more than 25
// minutes of 44100 Hz stereo, far more than any sound a game plays whole, yet small enough that
// SDL's int lengths (the conversion buffer, len times len_mult) and its 32-bit queue length can
// never overflow.
constexpr size_t max_pcm_bytes = size_t{256} << 20;
static_assert(max_pcm_bytes <= size_t{INT_MAX});
// PCM of another format is converted in pieces of about this many frames: SDL converts in a
// buffer up to 24 times the piece (8 channels at 8000 Hz), so that converting a whole run at
// once would take several times the cap itself.
constexpr size_t piece_frames = 32768;
// Frames of context converted on each side of a piece, and dropped again, so that the resampler
// sees the real neighbours of the piece's edges rather than silence: more than its filter reaches.
constexpr size_t context_frames = 64;

// What ov_read is asked for below: signed 16-bit little-endian samples.
constexpr SDL_AudioFormat decoded_format = AUDIO_S16LSB;
static_assert(audiodevice::format == decoded_format,
              "decoded PCM of the device's rate and channels is queued as it is");

// Brings decoded PCM to the device's format. Data already in it is kept byte for byte; any other
// rate or channel count is converted by SDL one run of equal format at a time, so that a chained
// file whose links differ converts each link correctly, in pieces whose edges fall on the same
// instants in the source and on the device, each converted with its neighbours' context: the
// samples come out as from converting the run whole. (SDL's streaming converter would drop the
// resampler's last milliseconds on flush.)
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
      too_long("decoded", decoded_, max_pcm_bytes);
    }
    if (native()) {
      if (pcm_.size() + bytes > max_pcm_bytes) {
        too_long("device", pcm_.size() + bytes, max_pcm_bytes);
      }
      pcm_.insert(pcm_.end(), data, data + bytes);
      return;
    }
    // Checked before gathering, so that the result cannot pass the cap.
    const size_t gathered = pending_.size() + bytes;
    if (pcm_.size() + converted_size(gathered) > max_pcm_bytes) {
      too_long("device", pcm_.size() + converted_size(gathered), max_pcm_bytes);
    }
    pending_.insert(pending_.end(), data, data + bytes);
    const size_t frame = frame_bytes();
    while (pending_.size() / frame >= left_ + piece_ + context_) {
      convert(left_ + piece_ + context_, left_, piece_);
      // What precedes the next piece stays as its context.
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(
                                                              (left_ + piece_ - context_) * frame));
      left_ = context_;
    }
  }

  // Converts what is still gathered into the PCM.
  void finish() {
    const size_t frames = pending_.size() / frame_bytes();
    if (frames > left_) {
      convert(frames, left_, SIZE_MAX);
    }
    pending_.clear();
    pending_.shrink_to_fit();
    work_.clear();
    work_.shrink_to_fit();
    left_ = 0;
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
    // The shortest span of source frames that lasts a whole number of device frames: pieces and
    // their context are made of these. At most 192000 frames (at 191999 Hz), which bounds the
    // buffer SDL converts a piece in to about 220 MB at 8 channels, and to far less at any rate
    // in real use (640 frames at 192000 Hz, 80 at 8000 Hz).
    const auto common = static_cast<size_t>(std::gcd(rate, long{audiodevice::rate}));
    period_ = static_cast<size_t>(rate) / common;
    device_period_ = static_cast<size_t>(audiodevice::rate) / common;
    const auto whole = [this](size_t frames) { return (frames + period_ - 1) / period_ * period_; };
    context_ = whole(context_frames);
    piece_ = std::max(whole(piece_frames), context_);
  }

  // Converts the first `frames` gathered frames and keeps of the result the `keep` device frames
  // (or all) after those of the first `skip` source frames.
  void convert(size_t frames, size_t skip, size_t keep) {
    const size_t bytes = frames * frame_bytes();
    work_.resize(bytes * static_cast<size_t>(cvt_.len_mult));
    std::memcpy(work_.data(), pending_.data(), bytes);
    cvt_.len = static_cast<int>(bytes);
    cvt_.buf = work_.data();
    if (SDL_ConvertAudio(&cvt_) != 0) {
      throw failure::error("SDL_ConvertAudio", "error while converting file", filename_,
                           failure::sdl_text());
    }
    // SDL writes mono for mono (doubled here), else the device's channels.
    const size_t out_frame = channels_ == 1 ? 2 : 4;
    const size_t made = static_cast<size_t>(cvt_.len_cvt) / out_frame;
    const size_t first = std::min(made, skip / period_ * device_period_);
    const size_t last =
        keep == SIZE_MAX ? made : std::min(made, first + keep / period_ * device_period_);
    const unsigned char* from = work_.data() + first * out_frame;
    if (channels_ != 1) {
      pcm_.insert(pcm_.end(), from, from + (last - first) * out_frame);
    } else {
      const size_t offset = pcm_.size();
      pcm_.resize(offset + (last - first) * 4);
      for (size_t i = 0; i < last - first; ++i) {
        std::memcpy(&pcm_[offset + 4 * i], from + 2 * i, 2);
        std::memcpy(&pcm_[offset + 4 * i + 2], from + 2 * i, 2);
      }
    }
  }

  size_t frame_bytes() const { return 2 * static_cast<size_t>(channels_); }

  // What `bytes` of gathered PCM become on the device, rounded up.
  size_t converted_size(size_t bytes) const {
    const double doubled = channels_ == 1 ? 2.0 : 1.0;
    return static_cast<size_t>(static_cast<double>(bytes) * cvt_.len_ratio * doubled) + 16;
  }

  bool native() const { return channels_ == audiodevice::channels && rate_ == audiodevice::rate; }

  // `what` PCM (decoded, device, or the conversion's work) of `bytes`, refused at `cap`.
  [[noreturn]] void too_long(std::string_view what, size_t bytes, size_t cap) const {
    throw failure::error(
        "ov_read", "error while reading file", filename_,
        fmt::format("{} bytes of {} PCM is more than the {} one sound may take", bytes, what, cap));
  }

  const std::string& filename_;
  std::vector<unsigned char>& pcm_;
  // Source frames not yet converted, after `left_` frames of context already converted.
  std::vector<unsigned char> pending_;
  size_t left_ = 0;
  std::vector<unsigned char> work_;
  size_t period_ = 1;
  size_t device_period_ = 1;
  size_t context_ = 0;
  size_t piece_ = 0;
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
      read_failed("ov_read", "error while reading file", filename, result);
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
