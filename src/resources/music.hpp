// music: one Ogg Vorbis file of the asset tree, kept compressed and decoded a little at a time as
// it plays, looping from its start when it ends. Converted to the audio device's format on the
// way, so a piece costs its file size and the decoder's state, not its length as PCM.
#pragma once

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <vorbis/vorbisfile.h>

class music {
public:
  // Reads the whole file and opens the decoder. Throws std::runtime_error naming the file when it
  // cannot be opened, is not Ogg Vorbis, or asks for a format no sound has.
  explicit music(const std::string& filename);
  ~music();
  music(const music&) = delete;
  music& operator=(const music&) = delete;

  // Writes the next `frames` frames of interleaved 16-bit stereo into `out`, going back to the
  // start at the end. Fewer only for a piece without a single sample. Throws std::runtime_error
  // naming the file when the stream turns out damaged.
  size_t read(int16_t* out, size_t frames);

  // The compressed bytes held.
  size_t size() const { return bytes_.size(); }

  // Where the decoder reads: the bytes and its position in them.
  struct source {
    const std::vector<uint8_t>* bytes;
    size_t at;
  };

private:
  // Decodes one piece of the stream into ready_; false at the end of a pass that gave nothing.
  bool decode();
  void convert(int channels, long rate, const char* data, size_t bytes);
  void drain_stream();

  std::string filename_;
  std::vector<uint8_t> bytes_;
  source source_;
  OggVorbis_File state_;
  // Converts links of another format than the device's; null while the link is native.
  SDL_AudioStream* stream_ = nullptr;
  int channels_ = 0;
  long rate_ = 0;
  // Decoded and converted frames not yet read, from ready_at_ on.
  std::vector<int16_t> ready_;
  size_t ready_at_ = 0;
  // Whether the pass since the last return to the start has decoded anything.
  bool heard_ = false;
};
