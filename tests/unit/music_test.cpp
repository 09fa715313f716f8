// Music, the decoder that loops: what it reads against what the same file gives as a sound.
#include "audio/music.hpp"
#include "audio/soundfx.hpp"
#include "support.hpp"
#include "tree.hpp"

#include "files/io.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <physfs.h>
#include <string>
#include <vector>

namespace {
const std::string fixtures = LUNETTE_FIXTURES "/sounds/";

// A zip file mounted from memory, counting the bytes PhysFS reads of it: each time PhysFS
// inflates an entry again from its start, it reads the entry's compressed bytes again.
class counted_zip {
public:
  counted_zip(const std::filesystem::path& path, const char* mountpoint) {
    std::ifstream in(path, std::ios::binary);
    auto bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                     std::istreambuf_iterator<char>());
    size_ = bytes->size();
    PHYSFS_Io* io = make(source{std::move(bytes), count_, 0});
    if (PHYSFS_mountIo(io, "counted.zip", mountpoint, 1) == 0) {
      io->destroy(io);
      throw std::runtime_error(PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
    }
    *count_ = 0;
  }
  // The archive's bytes read since the last call, in sizes of the archive.
  double reads() {
    const double got = static_cast<double>(*count_) / static_cast<double>(size_);
    *count_ = 0;
    return got;
  }

private:
  struct source {
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<uint64_t> count;
    uint64_t at;
  };
  static source& of(PHYSFS_Io* io) { return *static_cast<source*>(io->opaque); }
  static PHYSFS_Io* make(source from) {
    return new PHYSFS_Io{
        0,
        new source(std::move(from)),
        [](PHYSFS_Io* io, void* buffer, PHYSFS_uint64 length) -> PHYSFS_sint64 {
          source& s = of(io);
          const uint64_t n = std::min<uint64_t>(length, s.bytes->size() - s.at);
          std::memcpy(buffer, s.bytes->data() + s.at, n);
          s.at += n;
          *s.count += n;
          return static_cast<PHYSFS_sint64>(n);
        },
        nullptr,
        [](PHYSFS_Io* io, PHYSFS_uint64 offset) -> int {
          source& s = of(io);
          if (offset > s.bytes->size()) {
            return 0;
          }
          s.at = offset;
          return 1;
        },
        [](PHYSFS_Io* io) { return static_cast<PHYSFS_sint64>(of(io).at); },
        [](PHYSFS_Io* io) { return static_cast<PHYSFS_sint64>(of(io).bytes->size()); },
        [](PHYSFS_Io* io) {
          return make(source{of(io).bytes, of(io).count, 0});
        },
        nullptr,
        [](PHYSFS_Io* io) {
          delete &of(io);
          delete io;
        }};
  }

  std::shared_ptr<uint64_t> count_ = std::make_shared<uint64_t>(0);
  size_t size_ = 0;
};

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

  // Writes the tree's sounds/ into game.zip at its root, deflated, as a game ships.
  bool zip_sounds() const {
    const std::string command =
        "cd '" + files.root().string() + "' && python3 -m zipfile -c game.zip sounds";
    return std::system(command.c_str()) == 0;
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

// In a zip game tree the file is read whole, and the archive read a few times over at most
// however the decoder seeks (384 times for these 256 links when PhysFS inflated the entry again
// on each seek back); it decodes sample for sample as from a folder, damaged files included.
TEST_F(pieces, files_of_a_zip_tree_decode_as_from_a_folder_reading_the_archive_a_few_times) {
  files.chained("sounds/links_256.ogg", fixtures + "tone_stereo_44k.ogg", 256);
  files.fixture("sounds/seek_crash.ogg", fixtures + "seek_crash.ogg");
  const auto names = {"sounds/links_256.ogg", "sounds/chained.ogg", "sounds/tone_mono_11k_9s.ogg",
                      "sounds/seek_crash.ogg"};
  ASSERT_TRUE(zip_sounds());
  counted_zip zip(files.root() / "game.zip", "zip");
  ASSERT_TRUE(io::archived("zip/sounds/chained.ogg"));
  ASSERT_FALSE(io::archived("sounds/chained.ogg"));
  for (const std::string name : names) {
    SCOPED_TRACE(name);
    const auto folder = as_sound(name);
    EXPECT_TRUE(as_sound("zip/" + name) == folder);
    EXPECT_LT(zip.reads(), 3.0);
    // Music holds the file and reads the archive no more as it plays and loops.
    music from_folder(name);
    music from_zip("zip/" + name);
    const size_t frames = folder.size() / 2 + 5000;
    EXPECT_TRUE(played(from_zip, frames) == played(from_folder, frames));
    EXPECT_LT(zip.reads(), 3.0);
  }
}

// What cannot be played from a zip tree says why as from a folder; read whole, a file there has
// the cap of every file read whole, and its message, but its links are counted first.
TEST_F(pieces, files_of_a_zip_tree_that_cannot_be_played_say_why) {
  files.file("sounds/big.ogg", std::string(io::max_read_bytes + 1, '\0'));
  files.chained("sounds/links_257.ogg", fixtures + "silence_empty.ogg", 257);
  ASSERT_TRUE(zip_sounds());
  ASSERT_NE(PHYSFS_mount((files.root() / "game.zip").c_str(), "zip", 1), 0);
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"zip/sounds/big.ogg", "[PHYSFS_readBytes] error while reading file: zip/sounds/big.ogg, "
                             "error: more than 67108864 bytes, the most one file may hold"},
      {"zip/sounds/links_257.ogg", "[ov_open_callbacks] error while opening file: "
                                   "zip/sounds/links_257.ogg, error: more than 256 links, the "
                                   "most one chained file may have"},
      {"zip/sounds/not_vorbis.ogg", "[ov_open_callbacks] error while opening file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(message_of([&] { as_sound(c.name); }), c.message);
    EXPECT_EQ(message_of([&] { music piece(c.name); }), c.message);
  }
}
} // namespace
