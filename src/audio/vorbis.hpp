// vorbis: the one way the engine reads Ogg Vorbis files of the asset tree, for sounds decoded whole
// and for music decoded as it plays: the file read through PhysFS, its links counted before the
// decoder opens it, and the PCM brought to the audio device's format.
#pragma once

#include "files/io.hpp"

#include <SDL.h>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct OggVorbis_File;

namespace vorbis {
// Real Ogg Vorbis files run from 8000 Hz (telephone speech) to 192000 Hz (studio masters), with at
// most the 8 channels of 7.1 sound, the most for which Vorbis defines a channel order. A header
// outside that is damage or an attack: at 1 Hz, SDL would grow the conversion buffer 44100-fold.
constexpr long min_rate = 8000;
constexpr long max_rate = 192000;
constexpr int max_channels = 8;

// The most links (logical streams, each begun by a page of its own serial number) one file may
// have. A game's chained file joins a handful of pieces, an hour of recorded radio some dozens;
// libvorbisfile's open recurses once per link and keeps each link's headers, about 40 KB of
// state for an encoder's usual ones: 27000 links overflowed the stack, 5000 took 400 MB and 2 s.
constexpr size_t max_links = 256;

// A file read whole into memory.
struct held;

// An Ogg Vorbis file open for decoding from its first link's start. A file of a folder is read
// through PhysFS as it decodes; one of an archive is first read whole (io::read, with its cap).
class decoder {
public:
  // Takes the open file. Throws std::runtime_error naming the file when it has more links than
  // max_links or two links with one serial number, is not Ogg Vorbis, its first link asks for
  // a format outside the bounds above, or it comes from an archive and cannot be read whole.
  decoder(io::file file, const std::string& filename);
  ~decoder();
  decoder(const decoder&) = delete;
  decoder& operator=(const decoder&) = delete;

  // Decodes the next piece into `buffer` as signed 16-bit little-endian samples, and says the
  // format of its link: the bytes written, 0 after the last link. Throws std::runtime_error naming
  // the file when the stream is damaged.
  size_t read(char* buffer, int size, int& channels, long& rate);

  // Back to the start of the first link.
  void rewind();

private:
  struct closer {
    void operator()(OggVorbis_File* state) const;
  };

  std::string filename_;
  // The file, when it came from an archive; freed after the decoder's state, which reads it.
  std::unique_ptr<held> held_;
  std::unique_ptr<OggVorbis_File, closer> state_;
};

// Brings decoded PCM to the device's format, appending it to `pcm`. Data already in it is kept
// byte for byte; any other rate or channel count is converted by SDL one run of equal format at a
// time, so that a chained file whose links differ converts each link correctly, in pieces whose
// edges fall on the same instants in the source and on the device, each converted with its
// neighbours' context: the samples come out as from converting the run whole. (SDL's streaming
// converter would drop the resampler's last milliseconds on flush.)
class converter {
public:
  // `cap`: the most bytes of PCM the file may decode to, and the most it may become.
  converter(const std::string& filename, std::vector<unsigned char>& pcm, size_t cap);

  void put(int channels, long rate, const char* data, size_t bytes);
  // Converts what is still gathered.
  void finish();

private:
  void start(int channels, long rate);
  void convert(size_t frames, size_t skip, size_t keep);
  size_t frame_bytes() const { return 2 * static_cast<size_t>(channels_); }
  size_t converted_size(size_t bytes) const;
  bool native() const;
  [[noreturn]] void too_long(std::string_view what, size_t bytes) const;

  const std::string& filename_;
  std::vector<unsigned char>& pcm_;
  size_t cap_;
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
  int channels_;
  long rate_;
};
} // namespace vorbis
