#include "audio/vorbis.hpp"

#include "platform/audiodevice.hpp"
#include "platform/failure.hpp"
#include "platform/fixedtext.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <numeric>
#include <ogg/ogg.h>
#include <set>
#include <vorbis/vorbisfile.h>

namespace vorbis {
// The file's bytes, and where the decoder is in them.
struct held {
  std::vector<uint8_t> bytes;
  size_t at;
};
} // namespace vorbis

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

// The same four over a file held in memory: a read takes what is left, a seek outside the file
// fails as one past the end of an archive's entry does, and the decoder's owner frees the bytes.
size_t memory_read(void* buffer, size_t size, size_t count, void* source) {
  if (size == 0) {
    return 0;
  }
  auto* file = static_cast<vorbis::held*>(source);
  const size_t left = file->bytes.size() - file->at;
  const size_t bytes = count > left / size ? left : size * count;
  if (bytes != 0) {
    std::memcpy(buffer, file->bytes.data() + file->at, bytes);
  }
  file->at += bytes;
  return bytes / size;
}

int memory_seek(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<vorbis::held*>(source);
  const auto length = static_cast<ogg_int64_t>(file->bytes.size());
  ogg_int64_t from = 0;
  switch (whence) {
  case SEEK_SET:
    break;
  case SEEK_CUR:
    from = static_cast<ogg_int64_t>(file->at);
    break;
  case SEEK_END:
    from = length;
    break;
  default:
    return -1;
  }
  // Compared before adding, so that no offset overflows.
  if (offset < -from || offset > length - from) {
    return -1;
  }
  file->at = static_cast<size_t>(from + offset);
  return 0;
}

int memory_close(void*) {
  return 0;
}

long memory_tell(void* source) {
  return static_cast<long>(static_cast<vorbis::held*>(source)->at);
}

constexpr ov_callbacks memory_callbacks{memory_read, memory_seek, memory_close, memory_tell};

// The text for a negative result of a vorbisfile call, "Unknown" for a code without one.
const char* error_text(long result) {
  switch (result) {
  case OV_FALSE:
    return fixedtext::ov_false;
  case OV_EOF:
    return fixedtext::ov_eof;
  case OV_HOLE:
    return fixedtext::ov_hole;
  case OV_EREAD:
    return fixedtext::ov_eread;
  case OV_EFAULT:
    return fixedtext::ov_efault;
  case OV_EIMPL:
    return fixedtext::ov_eimpl;
  case OV_EINVAL:
    return fixedtext::ov_einval;
  case OV_ENOTVORBIS:
    return fixedtext::ov_enotvorbis;
  case OV_EBADHEADER:
    return fixedtext::ov_ebadheader;
  case OV_EVERSION:
    return fixedtext::ov_eversion;
  case OV_EBADLINK:
    return fixedtext::ov_ebadlink;
  case OV_ENOSEEK:
    return fixedtext::ov_enoseek;
  default:
    return fixedtext::ov_unknown;
  }
}

// Throws naming the file when a link asks for a format outside the bounds.
void check_format(const std::string& filename, int channels, long rate) {
  if (rate < vorbis::min_rate || rate > vorbis::max_rate) {
    throw failure::error("ov_info", "error while reading the format of file", filename,
                         fmt::format("sample rate {} Hz is outside {} to {} Hz", rate,
                                     vorbis::min_rate, vorbis::max_rate));
  }
  if (channels < 1 || channels > vorbis::max_channels) {
    throw failure::error(
        "ov_info", "error while reading the format of file", filename,
        fmt::format("{} channels is outside 1 to {}", channels, vorbis::max_channels));
  }
}

class sync {
public:
  sync() { ogg_sync_init(&state_); }
  ~sync() { ogg_sync_clear(&state_); }
  sync(const sync&) = delete;
  sync& operator=(const sync&) = delete;
  ogg_sync_state* get() { return &state_; }

private:
  ogg_sync_state state_;
};

// Reads the file's pages from its start as libogg frames them for the decoder, which finds the
// same pages, and refuses what would make libvorbisfile's open fail or run away: more links than
// max_links, or a link with an earlier link's serial number (libvorbisfile tells links apart by
// serial number alone, and reads such a file as damaged). Only the serial numbers are kept, and
// the bytes are read once, so a refusal costs at most one pass. `read(buffer, size)` gives the
// next bytes, 0 or less at the end.
template <typename Read> void check_links(Read&& read, const std::string& filename) {
  sync pages;
  std::set<uint32_t> earlier;
  std::set<uint32_t> current;
  size_t links = 0;
  bool in_data = false;
  ogg_page page;
  for (;;) {
    const int found = ogg_sync_pageout(pages.get(), &page);
    if (found < 0) {
      continue; // bytes skipped to the next page
    }
    if (found == 0) {
      constexpr long chunk = 65536;
      char* buffer = ogg_sync_buffer(pages.get(), chunk);
      const long got = buffer == nullptr ? -1 : read(buffer, chunk);
      // An error ends the scan as it ends the decoder's reading, which then says what it can.
      if (got <= 0) {
        break;
      }
      ogg_sync_wrote(pages.get(), got);
      continue;
    }
    if (ogg_page_bos(&page) == 0) {
      in_data = true;
      continue;
    }
    // Pages that begin streams after data pages begin the next link.
    if (in_data) {
      earlier.merge(current);
      current.clear();
      in_data = false;
    }
    const auto serial = static_cast<uint32_t>(ogg_page_serialno(&page));
    if (earlier.contains(serial)) {
      throw failure::error(fixedtext::decode, filename,
                           fmt::format("two links of the chained file share the serial number {}; "
                                       "each link needs a serial number of its own",
                                       serial));
    }
    if (++links > vorbis::max_links) {
      throw failure::error(
          fixedtext::open_decoder, filename,
          fmt::format("more than {} links, the most one chained file may have", vorbis::max_links));
    }
    current.insert(serial);
  }
}

// What ov_read is asked for: signed 16-bit little-endian samples.
constexpr SDL_AudioFormat decoded_format = AUDIO_S16LSB;
static_assert(audiodevice::format == decoded_format,
              "decoded PCM of the device's rate and channels is queued as it is");

// PCM of another format is converted in pieces of about this many frames: SDL converts in a
// buffer up to 24 times the piece (8 channels at 8000 Hz), so that converting a whole run at
// once would take several times the cap itself.
constexpr size_t piece_frames = 32768;
// Frames of context converted on each side of a piece, and dropped again, so that the resampler
// sees the real neighbours of the piece's edges rather than silence: more than its filter reaches.
constexpr size_t context_frames = 64;
} // namespace

namespace vorbis {
void decoder::closer::operator()(OggVorbis_File* state) const {
  ov_clear(state);
  delete state;
}

decoder::decoder(io::file file, const std::string& filename) : filename_(filename) {
  PHYSFS_File* const handle = file.get();
  const auto from_file = [handle](char* buffer, long size) {
    return static_cast<long>(PHYSFS_readBytes(handle, buffer, static_cast<PHYSFS_uint64>(size)));
  };
  void* source = handle;
  ov_callbacks callbacks = physfs_callbacks;
  // In an archive PhysFS inflates an entry again from its start on every seek back, and the
  // decoder seeks back at least once per link as it opens, and bisects: 256 links of 8 s took
  // 68 s to open. There the file is read whole, once, and decoded from memory. One too large to
  // hold is still scanned first, so that a file of too many links says so.
  if (io::archived(filename_)) {
    if (PHYSFS_fileLength(handle) > static_cast<PHYSFS_sint64>(io::max_read_bytes)) {
      check_links(from_file, filename_);
      PHYSFS_seek(handle, 0);
    }
    held_ = std::make_unique<held>(held{io::read(file, filename_), 0});
    // Music keeps it as long as it plays: not the room the read grew it by.
    held_->bytes.shrink_to_fit();
    file.reset();
    size_t at = 0;
    const std::vector<uint8_t>& bytes = held_->bytes;
    check_links(
        [&](char* buffer, long size) {
          const size_t n = std::min(bytes.size() - at, static_cast<size_t>(size));
          std::copy_n(bytes.data() + at, n, buffer);
          at += n;
          return static_cast<long>(n);
        },
        filename_);
    source = held_.get();
    callbacks = memory_callbacks;
  } else {
    check_links(from_file, filename_);
    // A failed seek leaves the decoder reading from elsewhere, which it then reports as damage.
    PHYSFS_seek(handle, 0);
  }
  auto state = std::make_unique<OggVorbis_File>();
  // The decoder leaves its source open when it fails to open: the handle still closes it then.
  if (ov_open_callbacks(source, state.get(), nullptr, 0, callbacks) < 0) {
    throw failure::error(fixedtext::open_decoder);
  }
  // From here on the decoder owns the file: ov_clear is its only close.
  file.release();
  state_.reset(state.release());
  // The first link's format is checked now, so that a file no sound could be fails at once.
  const vorbis_info* info = ov_info(state_.get(), 0);
  if (info == nullptr) {
    throw failure::error("ov_info", "error while reading the format of file", filename_,
                         "no format for link 0");
  }
  check_format(filename_, info->channels, info->rate);
  // After scanning a chained file the decoder may be left at the start of a later link: go back,
  // or the first links would never be heard.
  if (ov_seekable(state_.get()) != 0 && ov_raw_tell(state_.get()) != 0) {
    rewind();
  }
}

decoder::~decoder() = default;

size_t decoder::read(char* buffer, int size, int& channels, long& rate) {
  int link = 0;
  const long result = ov_read(state_.get(), buffer, size, 0, 2, 1, &link);
  if (result < 0) {
    throw failure::error(fixedtext::decode, filename_, error_text(result));
  }
  if (result == 0) {
    return 0;
  }
  // Each link of a chained file may have its own format.
  const vorbis_info* info = ov_info(state_.get(), link);
  if (info == nullptr) {
    throw failure::error("ov_info", "error while reading the format of file", filename_,
                         fmt::format("no format for link {}", link));
  }
  channels = info->channels;
  rate = info->rate;
  return static_cast<size_t>(result);
}

void decoder::rewind() {
  // A raw seek only moves to the first page; a PCM seek also decodes up to the target, and on
  // some damaged files that leaves libogg's stream state such that the next ov_read makes it
  // memmove a negative size.
  if (const int result = ov_raw_seek(state_.get(), 0); result != 0) {
    throw failure::error("ov_raw_seek", "error while reading file", filename_, error_text(result));
  }
}

converter::converter(const std::string& filename, std::vector<unsigned char>& pcm, size_t cap)
    : filename_(filename), pcm_(pcm), cap_(cap), channels_(audiodevice::channels),
      rate_(audiodevice::rate) {}

void converter::put(int channels, long rate, const char* data, size_t bytes) {
  if (channels != channels_ || rate != rate_) {
    finish();
    start(channels, rate);
  }
  decoded_ += bytes;
  if (decoded_ > cap_) {
    too_long("decoded", decoded_);
  }
  if (native()) {
    if (pcm_.size() + bytes > cap_) {
      too_long("device", pcm_.size() + bytes);
    }
    pcm_.insert(pcm_.end(), data, data + bytes);
    return;
  }
  // Checked before gathering, so that the result cannot pass the cap.
  const size_t gathered = pending_.size() + bytes;
  if (pcm_.size() + converted_size(gathered) > cap_) {
    too_long("device", pcm_.size() + converted_size(gathered));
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

void converter::finish() {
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

void converter::start(int channels, long rate) {
  check_format(filename_, channels, rate);
  channels_ = channels;
  rate_ = rate;
  if (native()) {
    return;
  }
  // Mono is resampled as mono and only then doubled: half the samples to resample.
  if (SDL_BuildAudioCVT(&cvt_, decoded_format, static_cast<Uint8>(channels), static_cast<int>(rate),
                        audiodevice::format,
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
void converter::convert(size_t frames, size_t skip, size_t keep) {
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

// What `bytes` of gathered PCM become on the device, rounded up.
size_t converter::converted_size(size_t bytes) const {
  const double doubled = channels_ == 1 ? 2.0 : 1.0;
  return static_cast<size_t>(static_cast<double>(bytes) * cvt_.len_ratio * doubled) + 16;
}

bool converter::native() const {
  return channels_ == audiodevice::channels && rate_ == audiodevice::rate;
}

// `what` PCM (decoded, or on the device) of `bytes`, refused at the cap.
void converter::too_long(std::string_view what, size_t bytes) const {
  throw failure::error(
      fixedtext::decode, filename_,
      fmt::format("{} bytes of {} PCM is more than the {} one sound may take", bytes, what, cap_));
}
} // namespace vorbis
