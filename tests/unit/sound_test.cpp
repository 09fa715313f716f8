#include "audio/soundfx.hpp"
#include "platform/audiodevice.hpp"
#include "resources/soundmanager.hpp"
#include "sdl.hpp"
#include "support.hpp"
#include "tree.hpp"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace {
const std::string fixtures = LUNETTE_FIXTURES "/sounds/";

// The sound fixtures under sounds/ of a mounted tree, with the audio device and a manager.
struct sounds {
  tree files;
  sdl_init init{SDL_INIT_AUDIO};
  std::shared_ptr<audiodevice> device = std::make_shared<audiodevice>();
  soundmanager manager{device};

  sounds() {
    for (const char* name : {"tone_stereo_44k.ogg",
                             "tone_mono_44k.ogg",
                             "tone_stereo_48k.ogg",
                             "tone_mono_22k.ogg",
                             "chained.ogg",
                             "silence_empty.ogg",
                             "damaged.ogg",
                             "not_vorbis.ogg",
                             "empty.ogg",
                             "rate_1hz.ogg",
                             "rate_8hz.ogg",
                             "rate_384k.ogg",
                             "channels_9.ogg",
                             "too_long.ogg",
                             "seek_crash.ogg",
                             "seek_crash_min.ogg",
                             "same_serial.ogg",
                             "long_8ch_8k.ogg",
                             "tone_stereo_48k_3s.ogg",
                             "tone_mono_11k_9s.ogg"}) {
      files.fixture(std::string("sounds/") + name, fixtures + name);
    }
    files.mount();
  }

  // Gets quietly: the cache lines are checked by their own tests.
  std::shared_ptr<soundfx> get(const std::string& name) {
    const stdout_capture quiet;
    return manager.get(name);
  }
};

// What libvorbisfile alone makes of a file: 16-bit signed little-endian, as the engine asks.
std::vector<unsigned char> plain_decode(const std::string& path) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    throw std::runtime_error("ov_fopen failed: " + path);
  }
  std::vector<unsigned char> pcm;
  char buffer[8192];
  int section = 0;
  for (;;) {
    const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got <= 0) {
      ov_clear(&vf);
      if (got < 0) {
        throw std::runtime_error("ov_read failed: " + path);
      }
      return pcm;
    }
    pcm.insert(pcm.end(), buffer, buffer + got);
  }
}

// One channel of interleaved 16-bit stereo PCM.
std::vector<int16_t> channel(const std::vector<unsigned char>& pcm, size_t which, size_t from = 0,
                             size_t to = SIZE_MAX) {
  std::vector<int16_t> samples;
  const size_t frames = pcm.size() / 4;
  for (size_t frame = from; frame < std::min(frames, to); ++frame) {
    int16_t sample;
    std::memcpy(&sample, pcm.data() + frame * 4 + which * 2, 2);
    samples.push_back(sample);
  }
  return samples;
}

int peak(const std::vector<int16_t>& samples) {
  int most = 0;
  for (const int16_t s : samples) {
    most = std::max(most, std::abs(int(s)));
  }
  return most;
}

// Sign changes of a sine, ignoring the noise around zero: twice its frequency per second.
int crossings(const std::vector<int16_t>& samples) {
  int count = 0;
  int sign = 0;
  for (const int16_t s : samples) {
    const int now = s > 1000 ? 1 : s < -1000 ? -1 : 0;
    if (now != 0 && sign != 0 && now != sign) {
      ++count;
    }
    if (now != 0) {
      sign = now;
    }
  }
  return count;
}

// Keeps the device's own thread from taking anything off the queue while a test looks at it.
class device_lock {
public:
  explicit device_lock(SDL_AudioDeviceID id) : id_(id) { SDL_LockAudioDevice(id_); }
  ~device_lock() { SDL_UnlockAudioDevice(id_); }
  device_lock(const device_lock&) = delete;
  device_lock& operator=(const device_lock&) = delete;

private:
  SDL_AudioDeviceID id_;
};

// 0.5 s of 44100 Hz stereo 16-bit.
constexpr size_t half_second = 44100 * 4 / 2;

// The 0.5 s fixtures' tone in the device format: 440 Hz at half of full scale on both sides, the
// same on both when it was mono.
void expect_half_second_tone(const std::vector<unsigned char>& pcm, bool mono) {
  EXPECT_EQ(pcm.size() % 4, 0u);
  // A resampler may add or drop a few frames at the edges.
  EXPECT_NEAR(double(pcm.size()), double(half_second), 64 * 4);
  const auto left = channel(pcm, 0);
  const auto right = channel(pcm, 1);
  if (mono) {
    EXPECT_TRUE(left == right) << "the one channel goes to both sides";
  }
  // 0.5 s of 440 Hz changes sign 440 times.
  for (const auto& side : {left, right}) {
    EXPECT_NEAR(peak(side), 17100, 1500);
    EXPECT_NEAR(crossings(side), 440, 6);
  }
}
} // namespace

TEST(soundmanager, bad_files_fail_naming_the_file) {
  const struct {
    std::string name;
    std::string message;
  } cases[] = {
      {"sounds/none.ogg",
       "[PHYSFS_openRead] error while opening file: sounds/none.ogg, error: not found"},
      {"sounds/not_vorbis.ogg", "[ov_open_callbacks] error while opening file"},
      {"sounds/empty.ogg", "[ov_open_callbacks] error while opening file"},
      // The third audio page fails its checksum: vorbisfile reports a hole (OV_HOLE) there.
      {"sounds/damaged.ogg", "[ov_read] error while reading file: sounds/damaged.ogg, error: "
                             "Missing or corrupt data in the bitstream"},
      // Headers claiming what no real sound has: at 1 Hz the conversion buffer would grow
      // 44100-fold and overflow SDL's int length.
      {"sounds/rate_1hz.ogg", "[ov_info] error while reading the format of file: "
                              "sounds/rate_1hz.ogg, error: sample rate 1 Hz is outside 8000 to "
                              "192000 Hz"},
      {"sounds/rate_8hz.ogg", "[ov_info] error while reading the format of file: "
                              "sounds/rate_8hz.ogg, error: sample rate 8 Hz is outside 8000 to "
                              "192000 Hz"},
      {"sounds/rate_384k.ogg", "[ov_info] error while reading the format of file: "
                               "sounds/rate_384k.ogg, error: sample rate 384000 Hz is outside "
                               "8000 to 192000 Hz"},
      {"sounds/channels_9.ogg", "[ov_info] error while reading the format of file: "
                                "sounds/channels_9.ogg, error: 9 channels is outside 1 to 8"},
      // 107 KB that would become 282 MB of device PCM.
      {"sounds/too_long.ogg", "[ov_read] error while reading file: sounds/too_long.ogg, error: "
                              "268440244 bytes of device PCM is more than the 268435456 one sound "
                              "may take"},
      // Two copies joined: libvorbisfile sees a hole where the second link begins again.
      {"sounds/same_serial.ogg",
       "[ov_read] error while reading file: sounds/same_serial.ogg, error: two links of the "
       "chained file share the serial number 1005; each link needs a serial number of its own"},
      // Refused before libvorbisfile's open, which recursed once per link: 27000 overflowed the
      // stack.
      {"sounds/links_257.ogg", "[ov_open_callbacks] error while opening file: "
                               "sounds/links_257.ogg, error: more than 256 links, the most one "
                               "chained file may have"},
  };
  sounds s;
  s.files.chained("sounds/links_257.ogg", fixtures + "silence_empty.ogg", 257);
  for (const auto& c : cases) {
    stdout_capture out;
    const std::string message = message_of([&] { s.manager.get(c.name); });
    EXPECT_EQ(out.take(), "[soundmanager] cache miss: " + c.name + "\n") << c.name;
    EXPECT_EQ(message, c.message);
  }
}

TEST(soundfx, device_format_is_kept_byte_for_byte) {
  sounds s;
  const auto expected = plain_decode(fixtures + "tone_stereo_44k.ogg");
  ASSERT_EQ(expected.size(), half_second);
  EXPECT_TRUE(s.get("sounds/tone_stereo_44k.ogg")->pcm() == expected);
}

TEST(soundfx, mono_becomes_44100_hz_stereo) {
  sounds s;
  for (const char* name : {"sounds/tone_mono_44k.ogg", "sounds/tone_mono_22k.ogg"}) {
    SCOPED_TRACE(name);
    expect_half_second_tone(s.get(name)->pcm(), true);
  }
}

TEST(soundfx, resampled_from_48000_hz_keeps_its_length) {
  // Streaming converters tend to lose their last milliseconds here (SDL 2.26's did: 86076 bytes).
  sounds s;
  expect_half_second_tone(s.get("sounds/tone_stereo_48k.ogg")->pcm(), false);
}

TEST(soundfx, conversion_in_pieces_gives_what_converting_whole_gives) {
  for (const auto& [name, channels, rate] :
       {std::tuple{"tone_stereo_48k_3s.ogg", 2, 48000}, {"tone_mono_11k_9s.ogg", 1, 11025}}) {
    SCOPED_TRACE(name);
    std::vector<unsigned char> whole = plain_decode(fixtures + name);
    SDL_AudioCVT cvt;
    ASSERT_GE(SDL_BuildAudioCVT(&cvt, AUDIO_S16LSB, Uint8(channels), rate, AUDIO_S16LSB,
                                Uint8(channels), 44100),
              0);
    cvt.len = int(whole.size());
    whole.resize(whole.size() * size_t(cvt.len_mult));
    cvt.buf = whole.data();
    ASSERT_EQ(SDL_ConvertAudio(&cvt), 0);
    sounds s;
    const auto& pcm = s.get(std::string("sounds/") + name)->pcm();
    // Within a frame of the length, and within a step of every sample.
    const size_t frames = size_t(cvt.len_cvt) / (2 * size_t(channels));
    ASSERT_NEAR(double(pcm.size() / 4), double(frames), 1);
    int worst = 0;
    for (size_t i = 0; i < std::min(frames, pcm.size() / 4); ++i) {
      int16_t expected = 0;
      int16_t got = 0;
      std::memcpy(&expected, &whole[i * 2 * size_t(channels)], 2);
      std::memcpy(&got, &pcm[i * 4], 2);
      worst = std::max(worst, std::abs(int(expected) - int(got)));
    }
    EXPECT_LE(worst, 1);
  }
}

TEST(soundfx, eight_channels_at_8000_hz_convert_within_the_cap) {
  // Three minutes; the conversion needs a buffer twelve times the decoded PCM.
  sounds s;
  EXPECT_EQ(s.get("sounds/long_8ch_8k.ogg")->pcm().size(), size_t{180 * 44100 * 4});
}

TEST(soundfx, chained_file_decodes_both_links) {
  // Each link fits in one page: after a seekable open libvorbisfile is already past the first.
  sounds s;
  const auto& pcm = s.get("sounds/chained.ogg")->pcm();
  // 0.25 s of 440 Hz, then 0.25 s of 880 Hz.
  EXPECT_NEAR(double(pcm.size()), double(half_second), 64 * 4);
  const size_t middle = pcm.size() / 8;
  EXPECT_NEAR(crossings(channel(pcm, 0, 0, middle)), 220, 6);
  EXPECT_NEAR(crossings(channel(pcm, 0, middle)), 440, 6);
}

TEST(soundfx, a_chained_file_of_the_most_links_decodes_them_all) {
  sounds s;
  s.files.chained("sounds/links_256.ogg", fixtures + "tone_stereo_44k.ogg", 256);
  const auto link = plain_decode(fixtures + "tone_stereo_44k.ogg");
  const auto& pcm = s.get("sounds/links_256.ogg")->pcm();
  ASSERT_EQ(pcm.size(), 256 * link.size());
  for (size_t i = 0; i < 256; ++i) {
    ASSERT_TRUE(std::equal(link.begin(), link.end(), pcm.begin() + std::ptrdiff_t(i * link.size())))
        << "link " << i;
  }
}

TEST(soundfx, damaged_files_found_by_fuzzing_decode_what_survives) {
  // Each decodes safely on its own, but crashed in libogg once the load had rewound it with a PCM
  // seek, which decodes on the way.
  const struct {
    const char* name;
    size_t device_bytes; // what the decode yields at 44100 Hz stereo, give or take a few frames
  } cases[] = {
      // 48000 Hz mono: 21504 samples survive.
      {"sounds/seek_crash.ogg", 21504 * 44100 / 48000 * 4},
      // The fuzzer's minimisation of it, a quarter of its size, that crashes the same way.
      {"sounds/seek_crash_min.ogg", 21504 * 44100 / 48000 * 4},
  };
  sounds s;
  for (const auto& c : cases) {
    EXPECT_NEAR(double(s.get(c.name)->pcm().size()), double(c.device_bytes), 64 * 4) << c.name;
  }
}

TEST(soundfx, headers_without_audio_give_empty_pcm) {
  sounds s;
  EXPECT_TRUE(s.get("sounds/silence_empty.ogg")->pcm().empty());
}

TEST(soundfx, play_unpauses_and_queues_the_whole_sound) {
  sounds s;
  const auto tone = s.get("sounds/tone_stereo_44k.ogg");
  const device_lock lock(s.device->id());
  ASSERT_EQ(SDL_GetAudioDeviceStatus(s.device->id()), SDL_AUDIO_PAUSED);
  tone->play();
  EXPECT_EQ(SDL_GetAudioDeviceStatus(s.device->id()), SDL_AUDIO_PLAYING);
  EXPECT_EQ(SDL_GetQueuedAudioSize(s.device->id()), tone->pcm().size());
}

TEST(soundfx, play_replaces_what_is_still_queued) {
  sounds s;
  const auto tone = s.get("sounds/tone_stereo_44k.ogg");
  const auto other = s.get("sounds/tone_mono_22k.ogg");
  const auto silence = s.get("sounds/silence_empty.ogg");
  const SDL_AudioDeviceID id = s.device->id();
  const device_lock lock(id);
  tone->play();
  other->play();
  EXPECT_EQ(SDL_GetQueuedAudioSize(id), other->pcm().size());
  other->play();
  EXPECT_EQ(SDL_GetQueuedAudioSize(id), other->pcm().size());
  tone->play();
  EXPECT_EQ(SDL_GetQueuedAudioSize(id), tone->pcm().size());
  silence->play();
  EXPECT_EQ(SDL_GetQueuedAudioSize(id), 0u);
  EXPECT_EQ(SDL_GetAudioDeviceStatus(id), SDL_AUDIO_PLAYING);
}

TEST(soundfx, device_output_is_silence_then_the_sound) {
  // The disk driver writes what the device plays into a file; the device writes silence while it
  // is paused, so the sound follows some silence.
  char pattern[] = "/tmp/lunette-disk-audio-XXXXXX";
  const int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string output = pattern;
  std::vector<unsigned char> written;
  std::vector<unsigned char> pcm;
  {
    scoped_env driver("SDL_AUDIODRIVER", "disk");
    scoped_env file("SDL_DISKAUDIOFILE", output.c_str());
    scoped_env delay("SDL_DISKAUDIODELAY", "2");
    sounds s;
    ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    const auto tone = s.get("sounds/tone_stereo_44k.ogg");
    pcm = tone->pcm();
    tone->play();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SDL_GetQueuedAudioSize(s.device->id()) > 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(SDL_GetQueuedAudioSize(s.device->id()), 0u);
    // Closing the device closes, and so flushes, the file.
  }
  {
    std::ifstream in(output, std::ios::binary);
    written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(output);
  ASSERT_FALSE(pcm.empty());
  const auto start = std::search(written.begin(), written.end(), pcm.begin(), pcm.end());
  ASSERT_NE(start, written.end()) << "the sound is not in the output";
  EXPECT_TRUE(std::all_of(written.begin(), start, [](unsigned char b) { return b == 0; }))
      << "something else was played before the sound";
  EXPECT_TRUE(std::all_of(start + std::ptrdiff_t(pcm.size()), written.end(), [](unsigned char b) {
    return b == 0;
  })) << "something else was played after the sound";
}
