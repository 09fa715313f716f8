// The mixer against an output that records what it is given, the device's thread played by hand.
#include "audio/mixer.hpp"
#include "audio/music.hpp"
#include "audio/soundfx.hpp"
#include "support.hpp"
#include "tree.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {
const std::string fixtures = LUNETTE_FIXTURES "/sounds/";

// The device's queue as the mixer sees it; take() is the device's thread taking frames.
struct recording final : mixer::output {
  std::vector<int16_t> samples;
  // Counts what reaches the device, not the locks: tests compare it to show that an update left
  // the output alone.
  size_t calls = 0;
  int depth = 0;
  void lock() override { ++depth; }
  void unlock() override { --depth; }
  size_t queued() override {
    ++calls;
    return samples.size() * sizeof(int16_t);
  }
  void clear() override {
    ++calls;
    samples.clear();
  }
  // Fills the queue without counting a call or asking for the lock, for tests that act as
  // soundfx::play.
  void put(const int16_t* data, size_t count) { samples.insert(samples.end(), data, data + count); }
  // A depth of exactly 1 means the lock is held and was not taken twice.
  void queue(const void* data, size_t bytes) override {
    ++calls;
    EXPECT_EQ(depth, 1) << "queued outside the lock";
    put(static_cast<const int16_t*>(data), bytes / sizeof(int16_t));
  }
  void start() override { ++calls; }
  // `frames` must not exceed what is queued, or the erase runs past the end.
  void take(size_t frames) {
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frames * 2));
  }
};

// Members are destroyed in reverse order, so the mixer and any music it holds go before the tree
// whose files that music reads.
struct mixing : ::testing::Test {
  tree files;
  // Owned by `mix`, and valid until fresh() puts another mixer in its place.
  recording* out = nullptr;
  std::unique_ptr<mixer> mix;

  void SetUp() override {
    for (const char* name : {"tone_stereo_44k.ogg", "tone_mono_22k.ogg", "chained.ogg",
                             "silence_empty.ogg", "damaged.ogg", "not_vorbis.ogg", "rate_1hz.ogg",
                             "channels_9.ogg", "tone_stereo_48k.ogg", "empty.ogg"}) {
      files.fixture(std::string("sounds/") + name, fixtures + name);
    }
    files.mount();
    fresh();
  }

  // A new mixer on a new, empty output.
  void fresh() {
    auto recorder = std::make_unique<recording>();
    out = recorder.get();
    mix = std::make_unique<mixer>(std::move(recorder));
  }

  static std::shared_ptr<soundfx> sound(const std::string& name) {
    // Loading needs no device: only soundfx::play does.
    return std::make_shared<soundfx>(nullptr, "sounds/" + name);
  }
};

int16_t sample_of(const soundfx& s, size_t i) {
  int16_t v;
  // The sound's pcm is bytes, so a copy reads the sample without assuming its alignment. `i`
  // counts samples, not frames: frame f starts at 2 * f.
  std::memcpy(&v, s.pcm().data() + 2 * i, 2);
  return v;
}

int16_t clip(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
}

// What the mixer makes of sounds that start together: each sample times its gain, shifted, summed
// and clipped; `from` frames of each already heard.
std::vector<int16_t> expected(const std::vector<std::pair<const soundfx*, double>>& sounds,
                              size_t frames, size_t from = 0) {
  std::vector<int16_t> out;
  for (size_t i = 2 * from; i < 2 * (from + frames); ++i) {
    int64_t sum = 0;
    for (const auto& [s, volume] : sounds) {
      // A sound that has ended adds nothing, so the result is 2 * frames long however short the
      // sounds are.
      if (i < s->pcm().size() / 2) {
        // Each product is shifted before the sum, and that order shows: -3 at half volume is
        // -98304 >> 16 = -2, so two such sounds give -4, while shifting their sum would give -3.
        // At full gain -32768 * 65536 is -2^31, which still fits 32 bits.
        sum += (sample_of(*s, i) * mixer::gain(volume)) >> 16;
      }
    }
    out.push_back(clip(sum));
  }
  return out;
}

std::vector<int16_t> head(const std::vector<int16_t>& v, size_t frames) {
  return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), 2 * frames))};
}

// NaN needs its own rows because ordered comparisons with it are false, so a plain clamp lets it
// through; it has to come out as silence. 1e-9 * 65536 is far below 1 and becomes 0.
TEST(mixer_gain, volumes_outside_0_to_1_are_kept_inside) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double volume;
    int32_t gain;
  } cases[] = {{1.0, 65536}, {0.5, 32768}, {0.25, 16384}, {0.0, 0},  {-0.5, 0}, {2.0, 65536},
               {nan, 0},     {-nan, 0},    {inf, 65536},  {-inf, 0}, {1e-9, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(mixer::gain(c.volume), c.gain) << c.volume;
  }
}

// A sound started by play is left to the device: as long as no mixing is asked for, update keeps
// off the queue, even after played has noted a sound.
TEST_F(mixing, a_mixer_never_asked_to_mix_calls_nothing) {
  mix->update();
  // What play does: the queue holds the played sound; the mixer only takes note.
  const auto tone = sound("tone_stereo_44k.ogg");
  mix->played(tone);
  mix->update();
  mix->update();
  EXPECT_EQ(out->calls, 0u);
}

TEST_F(mixing, sounds_started_together_are_summed_at_their_volumes_and_clipped) {
  const auto tone = sound("tone_stereo_44k.ogg");
  const auto chained = sound("chained.ogg");
  // Volumes 7.0 and -1.0 become gains 65536 and 0, so that row must equal the tone alone.
  const struct {
    const char* what;
    std::vector<std::pair<const soundfx*, double>> sounds;
  } cases[] = {
      {"one at full volume, as it is", {{tone.get(), 1.0}}},
      {"two at full volume", {{tone.get(), 1.0}, {chained.get(), 1.0}}},
      {"at their own volumes", {{tone.get(), 0.5}, {chained.get(), 0.3}}},
      {"volumes outside 0 to 1", {{tone.get(), 7.0}, {chained.get(), -1.0}}},
      {"loud enough to clip",
       std::vector<std::pair<const soundfx*, double>>(12, {tone.get(), 1.0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    for (const auto& [s, volume] : c.sounds) {
      // The rows hold raw pointers for expected(), while the mixer is given shared ones, so the
      // pointer is matched back to its owner.
      mix->mix(s == tone.get() ? tone : chained, volume);
    }
    mix->update();
    EXPECT_EQ(out->samples, expected(c.sounds, mixer::lead));
    EXPECT_EQ(out->depth, 0);
  }
  // Clipped, not wrapped: the loudest case reaches both ends and never turns over.
  fresh();
  for (int i = 0; i < 12; ++i) {
    mix->mix(tone, 1.0);
  }
  mix->update();
  EXPECT_EQ(*std::max_element(out->samples.begin(), out->samples.end()), 32767);
  EXPECT_EQ(*std::min_element(out->samples.begin(), out->samples.end()), -32768);
}

TEST_F(mixing, a_sound_started_later_goes_in_where_the_device_has_got_to) {
  const auto tone = sound("tone_stereo_44k.ogg");
  const auto chained = sound("chained.ogg");
  mix->mix(tone, 1.0);
  mix->update();
  // The mixer can tell how far the device has got only from what is still queued, here 5000 frames
  // fewer than it put there. It must then replace the remainder with a new sum, or the chained
  // sound would start only after the whole lead.
  out->take(5000);
  mix->mix(chained, 0.5);
  mix->update();
  // The tone from frame 5000 on, the chained sound from its start.
  const auto tail = expected({{tone.get(), 1.0}}, 1000, 5000);
  const auto start = expected({{chained.get(), 0.5}}, 1000);
  ASSERT_GE(out->samples.size(), 2000u);
  for (size_t i = 0; i < 2000; ++i) {
    // One sound at a gain of at most 65536 cannot clip, so adding the two parts and clipping here
    // equals clipping once over both.
    ASSERT_EQ(out->samples[i], clip(int64_t{tail[i]} + start[i])) << "sample " << i;
  }
  // Kept `lead` frames ahead, whatever the device takes.
  EXPECT_EQ(out->samples.size(), 2 * mixer::lead);
  out->take(735);
  mix->update();
  EXPECT_EQ(out->samples.size(), 2 * mixer::lead);
}

TEST_F(mixing, only_the_latest_voices_are_kept) {
  const auto tone = sound("tone_stereo_44k.ogg");
  const auto chained = sound("chained.ogg");
  mix->mix(tone, 1.0);
  // With the tone started first, these fill the limit and push it out; if kept, it would sound at
  // full volume among voices at 0.01.
  for (size_t i = 0; i < mixer::max_voices; ++i) {
    mix->mix(chained, 0.01);
  }
  for (int i = 0; i < 500; ++i) {
    mix->mix(chained, 0.01); // hundreds in one frame: no more voices, no more memory
  }
  EXPECT_EQ(mix->voices(), mixer::max_voices);
  mix->update();
  // The tone, started first, was dropped.
  EXPECT_EQ(out->samples, expected(std::vector<std::pair<const soundfx*, double>>(
                                       mixer::max_voices, {chained.get(), 0.01}),
                                   mixer::lead));
}

TEST_F(mixing, a_mixed_sound_goes_over_the_rest_of_a_played_one) {
  const auto tone = sound("tone_stereo_44k.ogg");
  const auto chained = sound("chained.ogg");
  // What soundfx::play leaves on the device: the whole sound, of which the device takes some.
  out->put(reinterpret_cast<const int16_t*>(tone->pcm().data()), tone->pcm().size() / 2);
  mix->played(tone);
  // The tone's position has to be worked out from the length left on the device: with 3000 frames
  // taken, the sum must begin at frame 3000 of the tone and frame 0 of the chained sound.
  out->take(3000);
  mix->mix(chained, 1.0);
  mix->update();
  const auto rest = expected({{tone.get(), 1.0}}, 1000, 3000);
  const auto start = expected({{chained.get(), 1.0}}, 1000);
  for (size_t i = 0; i < 2000; ++i) {
    ASSERT_EQ(out->samples[i], clip(int64_t{rest[i]} + start[i])) << "sample " << i;
  }
}

TEST_F(mixing, play_stops_the_mixed_sounds_and_the_music) {
  const auto tone = sound("tone_stereo_44k.ogg");
  mix->mix(tone, 1.0);
  mix->play_music(std::make_unique<music>("sounds/chained.ogg"), 1.0);
  mix->update();
  const size_t calls = out->calls;
  // Emptied directly and not through clear(), which would count, so the count taken above stays
  // the one to compare with.
  out->samples.clear(); // what soundfx::play's clear does
  mix->played(tone);
  EXPECT_EQ(mix->voices(), 0u);
  EXPECT_FALSE(mix->has_music());
  mix->update();
  EXPECT_EQ(out->calls, calls);
}

// The decoded samples of a file, as the device takes them.
std::vector<int16_t> pcm_of(const soundfx& s) {
  std::vector<int16_t> v(s.pcm().size() / 2);
  std::memcpy(v.data(), s.pcm().data(), v.size() * 2);
  return v;
}

TEST_F(mixing, damaged_music_stops_with_its_error_and_the_effects_play_on) {
  const auto tone = sound("tone_stereo_44k.ogg");
  mix->play_music(std::make_unique<music>("sounds/damaged.ogg"), 1.0);
  mix->mix(tone, 1.0);
  // Has to equal what message_of gives when nothing is thrown, or the loop would stop after its
  // first round. 400 rounds of 735 frames are 294000, about 6.7 s at 44100 a second, well past the
  // damage.
  std::string message = "no error";
  // The damage is 1.9 s in: a few seconds of frames reach it.
  for (int frame = 0; frame < 400 && message == "no error"; ++frame) {
    message = message_of([&] { mix->update(); });
    out->take(735);
  }
  EXPECT_EQ(message, "[ov_read] error while reading file: sounds/damaged.ogg, error: Missing or "
                     "corrupt data in the bitstream");
  EXPECT_FALSE(mix->has_music());
  EXPECT_EQ(out->depth, 0);
  EXPECT_NO_THROW(mix->update());
}

TEST_F(mixing, music_without_a_sample_ends_at_once) {
  music silent("sounds/silence_empty.ogg");
  // Looping a file without samples would never fill the buffer, so read has to give up and return
  // 0.
  std::vector<int16_t> got(2 * 100, 7);
  EXPECT_EQ(silent.read(got.data(), 100), 0u);
  mix->play_music(std::make_unique<music>("sounds/silence_empty.ogg"), 1.0);
  mix->update();
  EXPECT_FALSE(mix->has_music());
}

TEST_F(mixing, stopping_or_turning_down_the_music_changes_what_is_queued_at_once) {
  const auto whole = pcm_of(*sound("chained.ogg"));
  mix->play_music(std::make_unique<music>("sounds/chained.ogg"), 1.0);
  mix->update();
  ASSERT_EQ(head(out->samples, 1000), head(whole, 1000));
  out->take(2000);
  mix->set_music_volume(0.5);
  mix->update();
  for (size_t i = 0; i < 2000; ++i) {
    ASSERT_EQ(out->samples[i], (whole[4000 + i] * 32768) >> 16) << "sample " << i;
  }
  mix->stop_music();
  mix->update();
  EXPECT_TRUE(
      std::all_of(out->samples.begin(), out->samples.end(), [](int16_t s) { return s == 0; }));
  // Nothing left to mix: the mixer goes quiet.
  out->take(out->samples.size() / 2);
  mix->update();
  const size_t calls = out->calls;
  mix->update();
  EXPECT_EQ(out->calls, calls);
}
// A device that takes its buffer whole at steady moments, as SDL's drivers do, on a clock the test
// moves; what it takes is kept, with when it took it.
struct ticking final : mixer::output {
  static constexpr size_t frames = audiodevice::buffer;
  double clock = 0;
  double next;
  double period;
  std::vector<int16_t> pending;
  std::vector<int16_t> heard;
  std::vector<double> takes;
  ticking(double first, double between) : next(first), period(between) {}
  void lock() override {}
  void unlock() override {}
  size_t queued() override { return pending.size() * sizeof(int16_t); }
  void clear() override { pending.clear(); }
  void queue(const void* data, size_t bytes) override {
    const auto* s = static_cast<const int16_t*>(data);
    pending.insert(pending.end(), s, s + bytes / sizeof(int16_t));
  }
  void start() override {}
  size_t buffer() override { return frames; }
  double now() override { return clock; }
  // Moves the clock on to `t`, taking a buffer at each take on the way, silence where the queue
  // runs short.
  void run_to(double t) {
    for (; next <= t; next += period) {
      clock = next;
      const size_t n = std::min(pending.size(), 2 * frames);
      heard.insert(heard.end(), pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
      heard.resize(heard.size() + 2 * frames - n, 0);
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
      takes.push_back(next);
    }
    clock = t;
  }
  // When frame `i` of what was taken is heard: from its take on, a frame every 1/44100 s.
  double heard_at(size_t i) const {
    return takes[i / frames] + static_cast<double>(i % frames) / audiodevice::rate;
  }
};

// The first frame with a sample other than 0 from frame `from` on; the frame count when none.
size_t first_sound(const std::vector<int16_t>& samples, size_t from = 0) {
  for (size_t i = 2 * from; i < samples.size(); ++i) {
    if (samples[i] != 0) {
      return i / 2;
    }
  }
  return samples.size() / 2;
}

// A game on a ticking device, a frame every 1/60 s, each updating the mixer.
struct game {
  static constexpr double frame = 1.0 / 60;
  ticking* device;
  mixer mix;
  double t = 0;
  explicit game(std::unique_ptr<ticking> d) : device(d.get()), mix(std::move(d)) {}
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      t += frame;
      device->run_to(t);
      mix.update();
    }
  }
  // Mixes `sound` `within` seconds into the next frame, in an update pass of 1 ms, then plays on
  // for `after` frames. Gives when it was mixed.
  double mix_in(const std::shared_ptr<soundfx>& sound, double within, int after) {
    device->run_to(t + within);
    const double mixed = device->clock;
    if (sound) {
      mix.mix(sound, 1.0);
    }
    device->run_to(mixed + 0.001);
    mix.update();
    frames(after);
    return mixed;
  }
};

TEST_F(mixing, a_mixed_sound_is_heard_one_buffer_after_it_was_mixed_to_within_a_frame) {
  const auto tone = sound("tone_stereo_44k.ogg");
  size_t lead = 0; // the tone's frames of silence before it sounds
  while (sample_of(*tone, 2 * lead) == 0 && sample_of(*tone, 2 * lead + 1) == 0) {
    ++lead;
  }
  const double buffer = static_cast<double>(ticking::frames) / audiodevice::rate;
  const struct {
    const char* what;
    double rate; // the device's, against its nominal one
    int before;  // frames after an earlier sound of half a second; 0: under music at volume 0
    bool steady; // the device's takes known: else the sound goes to the front of the queue
  } cases[] = {
      {"under music", 1.0, 0, true},
      {"under music, the device 1% fast", 1.01, 0, true},
      {"under music, the device 1% slow", 0.99, 0, true},
      {"a moment after another sound", 1.0, 12, true},
      {"half a second after a sound ended", 1.0, 60, true},
      {"the same, the device 1% fast", 1.01, 60, true},
      {"the first of all", 1.0, -1, false},
      {"seconds after a sound ended", 1.0, 300, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double lo = 1e9;
    double hi = -1e9;
    // The device's takes at 17 moments of their period, the mix at 5 moments of its frame.
    for (int phase = 0; phase < 17 * 5; ++phase) {
      // The same game twice, with the tone and without: it starts where they part.
      std::vector<int16_t> heard[2];
      double mixed = 0;
      for (const bool with : {false, true}) {
        game g(std::make_unique<ticking>(buffer * (phase / 5) / 17, buffer / c.rate));
        if (c.before == 0) {
          g.mix.play_music(std::make_unique<music>("sounds/chained.ogg"), 0.0);
          g.frames(60);
        } else if (c.before > 0) {
          g.mix_in(tone, 0.0, c.before);
        }
        mixed = g.mix_in(with ? tone : nullptr, game::frame * (phase % 5) / 5, 30);
        heard[with] = g.device->heard;
        if (with) {
          const size_t onset =
              std::mismatch(heard[0].begin(), heard[0].end(), heard[1].begin()).first -
              heard[0].begin();
          ASSERT_LT(onset, heard[0].size()) << "never heard";
          const double latency = g.device->heard_at(onset / 2 - lead) - mixed;
          lo = std::min(lo, latency);
          hi = std::max(hi, latency);
        }
      }
    }
    if (c.steady) {
      EXPECT_LE(hi - lo, game::frame) << "from " << lo << " s to " << hi << " s";
      EXPECT_GE(lo, buffer - game::frame);
      EXPECT_LE(hi, buffer + game::frame);
    } else {
      EXPECT_GT(lo, 0.0);
      EXPECT_LE(hi, buffer + 0.002);
    }
  }
}

TEST_F(mixing, sounds_mixed_in_one_frame_start_together) {
  const auto tone = sound("tone_stereo_44k.ogg");
  const auto chained = sound("chained.ogg");
  const double buffer = static_cast<double>(ticking::frames) / audiodevice::rate;
  game g(std::make_unique<ticking>(buffer / 3, buffer));
  g.mix.play_music(std::make_unique<music>("sounds/chained.ogg"), 0.0);
  g.frames(60);
  const size_t from = g.device->heard.size() / 2;
  // Mixed 8 ms apart in one update pass: 350 frames apart if each kept its own moment.
  g.device->run_to(g.t + 0.001);
  g.mix.mix(tone, 1.0);
  g.device->run_to(g.t + 0.009);
  g.mix.mix(chained, 0.5);
  g.device->run_to(g.t + 0.010);
  g.mix.update();
  g.frames(30);
  const auto both = expected({{tone.get(), 1.0}, {chained.get(), 0.5}}, 2000);
  const size_t start = first_sound(g.device->heard, from) - first_sound(both);
  for (size_t i = 0; i < both.size(); ++i) {
    ASSERT_EQ(g.device->heard[2 * start + i], both[i]) << "sample " << i;
  }
}

TEST_F(mixing, silence_is_kept_queued_after_the_last_sound_on_a_timed_device_until_a_play) {
  const auto tone = sound("tone_stereo_44k.ogg");
  game g(std::make_unique<ticking>(0.01, static_cast<double>(ticking::frames) / audiodevice::rate));
  g.mix_in(tone, 0.0, 600);
  // The half-second tone was heard long ago; the device still has silence to take.
  EXPECT_GE(g.device->pending.size(), 2 * ticking::frames);
  // What play does: the queue holds the played sound alone, and the mixer goes quiet.
  const size_t heard = g.device->heard.size();
  g.device->pending = pcm_of(*tone);
  g.mix.played(tone);
  g.frames(60);
  EXPECT_TRUE(g.device->pending.empty());
  auto alone = pcm_of(*tone);
  alone.resize(g.device->heard.size() - heard, 0);
  EXPECT_TRUE(std::equal(alone.begin(), alone.end(),
                         g.device->heard.begin() + static_cast<std::ptrdiff_t>(heard)));
}
} // namespace
