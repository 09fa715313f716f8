/*
 * Checks the format an Ogg Vorbis file announces and words the failures of vorbisfile calls. The
 * check throws for a rate or channel count outside the header's limits and otherwise returns
 * silently, while the lookup maps result codes to fixed texts; neither keeps state.
 */
#include "resources/vorbis.hpp"

#include "platform/failure.hpp"

#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

namespace vorbis {
// The rate is tested first, so a file wrong in both is reported for its rate. Both limits are
// inclusive: 8000 Hz passes, 7999 Hz throws.
void check_format(const std::string& filename, int channels, long rate) {
  if (rate < min_rate || rate > max_rate) {
    throw failure::error(
        "ov_info", "error while reading the format of file", filename,
        fmt::format("sample rate {} Hz is outside {} to {} Hz", rate, min_rate, max_rate));
  }
  if (channels < 1 || channels > max_channels) {
    throw failure::error("ov_info", "error while reading the format of file", filename,
                         fmt::format("{} channels is outside 1 to {}", channels, max_channels));
  }
}

// Returns string literals, which the caller must not free and may keep.
const char* error_text(long result) {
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
  // Zero and positive results land here too, so test for a negative result before asking.
  default:
    return "Unknown";
  }
}
} // namespace vorbis
