// The sound load on arbitrary bytes: the Ogg Vorbis decode through PhysFS and the conversion to
// the device format. A load may only finish or throw std::runtime_error.
#include "resources/soundfx.hpp"
#include "scratch.hpp"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch tree;
  tree.put("input.ogg", data, size);
  try {
    // Loading needs no device: only playing does.
    const soundfx sound(nullptr, "input.ogg");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
