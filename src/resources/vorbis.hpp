// vorbis: what the sound loaders share about Ogg Vorbis files: the texts of vorbisfile's error
// codes, and the formats a file may ask for.
#pragma once

#include <string>

namespace vorbis {
// Real Ogg Vorbis files run from 8000 Hz (telephone speech) to 192000 Hz (studio masters), with at
// most the 8 channels of 7.1 sound, the most for which Vorbis defines a channel order. A header
// outside that is damage or an attack: at 1 Hz, SDL would grow the conversion buffer 44100-fold.
constexpr long min_rate = 8000;
constexpr long max_rate = 192000;
constexpr int max_channels = 8;

// Throws std::runtime_error naming the file when a link of it asks for a format outside those.
void check_format(const std::string& filename, int channels, long rate);

// The text for a negative result of a vorbisfile call, "Unknown" for a code without one.
const char* error_text(long result);
} // namespace vorbis
