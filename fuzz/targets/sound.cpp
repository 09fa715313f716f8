// The sound loads on arbitrary bytes: the Ogg Vorbis decode through PhysFS and the conversion to
// the device format, both whole (a sound) and as music, decoded a little at a time as it plays and
// looped, mixed under the sound. A load or a decode may only finish or throw std::runtime_error.
#include "playthrough.hpp"
#include "scratch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch tree;
  tree.put("input.ogg", data, size);
  playthrough::run("input.ogg");
  return 0;
}
