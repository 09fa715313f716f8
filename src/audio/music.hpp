// music: one Ogg Vorbis file of the asset tree, read through PhysFS and decoded a little at a time
// as it plays, looping from its start when it ends. Converted to the audio device's format on the
// way, so a piece costs the decoder's state and a converted piece, not its length as PCM.
#pragma once

#include "audio/vorbis.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class music {
public:
  // Opens the file and the decoder. Throws std::runtime_error naming the file when it cannot be
  // opened (the tree's root listed first) or read, is not Ogg Vorbis, or asks for a format no
  // sound has.
  explicit music(const std::string& filename);

  // Writes the next `frames` frames of interleaved 16-bit stereo into `out`, going back to the
  // start at the end. Fewer only for a piece without a single sample. Throws std::runtime_error
  // naming the file when the stream turns out damaged.
  size_t read(int16_t* out, size_t frames);

private:
  // Decodes one piece of the stream into ready_; false at the end of a pass that gave nothing.
  bool decode();

  std::string filename_;
  vorbis::decoder decoder_;
  // Decoded and converted PCM not yet read, from ready_at_ on. The converter keeps going across
  // the return to the start, so the end flows into the start as a loop should.
  std::vector<unsigned char> ready_;
  size_t ready_at_ = 0;
  vorbis::converter output_;
  // Whether the pass since the last return to the start has decoded anything.
  bool heard_ = false;
};
