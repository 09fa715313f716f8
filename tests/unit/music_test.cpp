// Music, the decoder that loops: what it reads against what the same file gives as a sound.
#include "audio/music.hpp"
#include "audio/soundfx.hpp"
#include "support.hpp"
#include "tree.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
const std::string fixtures = LUNETTE_FIXTURES "/sounds/";

struct pieces : ::testing::Test {
  tree files;

  void SetUp() override {
    for (const char* name :
         {"tone_stereo_44k.ogg", "tone_mono_22k.ogg", "tone_stereo_48k.ogg", "chained.ogg",
          "not_vorbis.ogg", "empty.ogg", "rate_1hz.ogg", "channels_9.ogg", "same_serial.ogg",
          "tone_stereo_48k_3s.ogg", "tone_mono_11k_9s.ogg"}) {
      files.fixture(std::string("sounds/") + name, fixtures + name);
    }
    files.mount();
  }

  // The file as a sound decodes it, as 16-bit samples. Loading needs no device.
  static std::vector<int16_t> as_sound(const std::string& name) {
    const soundfx sound(nullptr, name);
    std::vector<int16_t> samples(sound.pcm().size() / 2);
    std::memcpy(samples.data(), sound.pcm().data(), samples.size() * 2);
    return samples;
  }

  // `frames` frames of the piece, read in small steps as the mixer reads them.
  static std::vector<int16_t> played(music& piece, size_t frames) {
    std::vector<int16_t> got(2 * frames);
    for (size_t at = 0; at < frames; at += 700) {
      const size_t step = std::min<size_t>(700, frames - at);
      if (piece.read(got.data() + 2 * at, step) != step) {
        ADD_FAILURE() << "short read at frame " << at;
        break;
      }
    }
    return got;
  }
};

TEST_F(pieces, music_loops_from_its_start_without_a_seam) {
  for (const char* name : {"sounds/tone_stereo_44k.ogg", "sounds/chained.ogg"}) {
    SCOPED_TRACE(name);
    const auto whole = as_sound(name);
    music piece(name);
    const auto got = played(piece, 3 * whole.size() / 2 + 100);
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i], whole[i % whole.size()]) << "sample " << i;
    }
  }
}

TEST_F(pieces, music_of_another_format_is_converted_as_its_sound_is) {
  // The same converter: the first pass is the sound sample for sample, but for its last piece,
  // which music converts with the start that follows it in the loop.
  for (const char* name : {"sounds/tone_stereo_48k_3s.ogg", "sounds/tone_mono_11k_9s.ogg"}) {
    SCOPED_TRACE(name);
    const auto whole = as_sound(name);
    music piece(name);
    const auto got = played(piece, whole.size() / 2);
    const size_t last_piece = 2 * 40000;
    ASSERT_GT(whole.size(), last_piece);
    for (size_t i = 0; i < whole.size() - last_piece; ++i) {
      ASSERT_EQ(got[i], whole[i]) << "sample " << i;
    }
  }
  // Shorter than a piece: gathered over several passes, and never short.
  for (const char* name : {"sounds/tone_mono_22k.ogg", "sounds/tone_stereo_48k.ogg"}) {
    SCOPED_TRACE(name);
    music piece(name);
    const auto got = played(piece, 44100 * 3);
    EXPECT_GT(*std::max_element(got.begin(), got.end()), 1000);
  }
}

TEST_F(pieces, music_that_cannot_be_played_says_why) {
  files.chained("sounds/links_257.ogg", fixtures + "tone_stereo_44k.ogg", 257);
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"sounds/nope.ogg", "[PHYSFS_openRead] error while opening file: sounds/nope.ogg, error: "
                          "not found"},
      {"sounds", "[PHYSFS_readBytes] error while reading file: sounds, error: not a file"},
      {"sounds/not_vorbis.ogg", "[ov_open_callbacks] error while opening file"},
      {"sounds/empty.ogg", "[ov_open_callbacks] error while opening file"},
      {"sounds/rate_1hz.ogg", "[ov_info] error while reading the format of file: "
                              "sounds/rate_1hz.ogg, error: sample rate 1 Hz is outside 8000 to "
                              "192000 Hz"},
      {"sounds/channels_9.ogg", "[ov_info] error while reading the format of file: "
                                "sounds/channels_9.ogg, error: 9 channels is outside 1 to 8"},
      // What a sound says of it, not the hole libvorbisfile finds at the second link.
      {"sounds/same_serial.ogg",
       "[ov_read] error while reading file: sounds/same_serial.ogg, error: two links of the "
       "chained file share the serial number 1005; each link needs a serial number of its own"},
      {"sounds/links_257.ogg", "[ov_open_callbacks] error while opening file: "
                               "sounds/links_257.ogg, error: more than 256 links, the most one "
                               "chained file may have"},
  };
  for (const auto& c : cases) {
    stdout_capture out;
    EXPECT_EQ(message_of([&] { music piece(c.name); }), c.message);
    // Only a name that cannot be opened shows the tree's root.
    EXPECT_EQ(out.take(), c.name == std::string("sounds/nope.ogg") ? "sounds\n" : "") << c.name;
  }
}

TEST_F(pieces, music_of_the_most_links_plays_them_all_and_loops) {
  files.chained("sounds/links_256.ogg", fixtures + "tone_stereo_44k.ogg", 256);
  const auto link = as_sound("sounds/tone_stereo_44k.ogg");
  music piece("sounds/links_256.ogg");
  const auto got = played(piece, (256 + 1) * link.size() / 2);
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i], link[i % link.size()]) << "sample " << i;
  }
}
} // namespace
