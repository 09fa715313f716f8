// mixer_bench: what mixing costs a frame, how soon a mixed sound is heard, and what music holds
// in memory.
//
//   update/idle               a frame's update with nothing to mix
//   update/16_voices          16 sounds playing: the frame's share of the device's 44100
//                             frames a second (735 at 60 frames a second) mixed and queued
//   update/16_voices_music    the same under music, decoded as it plays
//   update/start_a_voice      a sound started in every frame, over 15 or more (the oldest go at
//                             32): mixed into everything still queued, which is queued again
// These run against an output that only counts what it is given (SDL is not involved), with
// sounds/stereo.ogg of bench/assets/inputs (8 s, 44.1 kHz stereo) as every sound.
//
// Before the benchmarks, on standard error:
//   latency  SDL's disk audio driver, frames of 16 ms under music at volume 0: the time from
//            mixing sounds/shot.ogg to the driver playing its first frame (the buffer it is in
//            is written out when the driver takes it, and played a frame every 1/44100 s from
//            then on), over 20 starts at moments that move against the driver's buffers.
//   onsets   the same driver, frames of 1/60 s: the shot fired every 0.16 s of game time, 60
//            times; how far apart the shots start in the capture, and the jitter of the onsets
//            against the moments they were mixed (the spread left after a straight line takes
//            the constant latency and the driver's own rate out).
//   memory   a piece of 3 minutes 4 s (23 chained copies of stereo.ogg, made by
//            tests/fixtures/make-chained) as music: the heap it holds once playing, against its
//            PCM as a sound played whole.

#include "audio/mixer.hpp"
#include "audio/music.hpp"
#include "audio/soundfx.hpp"
#include "files/io.hpp"
#include "platform/audiodevice.hpp"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <physfs.h>
#include <string>
#include <vector>

namespace {
const std::string inputs = LUNETTE_BENCH_INPUTS;

// The device's queue as a length: the device takes one 60 Hz frame's worth before each update.
struct counting final : mixer::output {
  size_t bytes = 0;
  void lock() override {}
  void unlock() override {}
  size_t queued() override { return bytes; }
  void clear() override { bytes = 0; }
  void queue(const void* data, size_t n) override {
    benchmark::DoNotOptimize(data);
    bytes += n;
  }
  void start() override {}
  void take() { bytes -= std::min<size_t>(bytes, 735 * 4); }
};

std::shared_ptr<soundfx> stereo() {
  static const auto sound = std::make_shared<soundfx>(nullptr, "sounds/stereo.ogg");
  return sound;
}

void run_frames(benchmark::State& state, size_t voices, bool with_music, bool start_one) {
  auto out = std::make_unique<counting>();
  counting& device = *out;
  mixer mix(std::move(out));
  if (with_music) {
    mix.play_music(std::make_unique<music>("sounds/stereo.ogg"), 0.5);
  }
  // As many playing, started at different moments; one that ends is started again in its frame,
  // which is counted in, once in its 8 seconds, as in a game.
  while (mix.voices() < voices) {
    mix.mix(stereo(), 0.5);
    for (int i = 0; i < 20; ++i) {
      device.take();
      mix.update();
    }
  }
  for (auto _ : state) {
    device.take();
    if (start_one || mix.voices() < voices) {
      mix.mix(stereo(), 0.5);
    }
    mix.update();
  }
}

void idle(benchmark::State& state) {
  run_frames(state, 0, false, false);
}
void sixteen(benchmark::State& state) {
  run_frames(state, 16, false, false);
}
void sixteen_music(benchmark::State& state) {
  run_frames(state, 16, true, false);
}
void start_a_voice(benchmark::State& state) {
  run_frames(state, 16, false, true);
}
BENCHMARK(idle)->Name("update/idle");
BENCHMARK(sixteen)->Name("update/16_voices");
BENCHMARK(sixteen_music)->Name("update/16_voices_music");
BENCHMARK(start_a_voice)->Name("update/start_a_voice");

// What malloc has handed out, in its arena and as mappings of their own (large blocks).
size_t heap() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void memory() {
  const std::string dir = std::filesystem::temp_directory_path() / "lunette-mixer-bench";
  std::filesystem::create_directories(dir);
  // Links with serial numbers of their own, as a chained file needs.
  const std::string chain = std::string(LUNETTE_FIXTURE_TOOLS) + "/make-chained '" + inputs +
                            "/sounds/stereo.ogg' 23 '" + dir + "/long.ogg'";
  if (std::system(chain.c_str()) != 0) {
    std::fprintf(stderr, "memory: make-chained failed\n");
    return;
  }
  const auto file = static_cast<size_t>(std::filesystem::file_size(dir + "/long.ogg"));
  PHYSFS_mount(dir.c_str(), "/long", 1);
  const size_t before = heap();
  size_t held = 0;
  {
    auto out = std::make_unique<counting>();
    mixer mix(std::move(out));
    mix.play_music(std::make_unique<music>("long/long.ogg"), 1.0);
    mix.update();
    held = heap() - before;
  }
  const double seconds = 23 * 8.0;
  std::fprintf(stderr,
               "memory: %.0f s of music, file %.2f MB: %.2f MB of heap while it plays (decoder, "
               "the mixer's %zu frames queued ahead); as a sound played whole its PCM "
               "would be %.1f MB\n",
               seconds, file / 1e6, held / 1e6, mixer::lead, seconds * 176400 / 1e6);
  PHYSFS_unmount(dir.c_str());
  std::filesystem::remove_all(dir);
}

// What SDL's disk audio driver writes: the device's output, frame by frame.
std::vector<int16_t> capture(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

// The first frame of `pcm` from frame `from` on with a sample other than 0; its size when none.
size_t first_sound(const std::vector<int16_t>& pcm, size_t from) {
  for (size_t i = 2 * from; i < pcm.size(); ++i) {
    if (pcm[i] != 0) {
      return i / 2;
    }
  }
  return pcm.size() / 2;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::shared_ptr<soundfx> shot() {
  static const auto sound = std::make_shared<soundfx>(nullptr, "sounds/shot.ogg");
  return sound;
}

// The shot's first frame with sound, so that its onsets in a capture are where it starts.
size_t shot_lead() {
  const auto& pcm = shot()->pcm();
  std::vector<int16_t> samples(pcm.size() / sizeof(int16_t));
  std::memcpy(samples.data(), pcm.data(), samples.size() * sizeof(int16_t));
  return first_sound(samples, 0);
}

struct disk_audio {
  std::string file = std::filesystem::temp_directory_path() / "lunette-mixer-bench.raw";
  bool ok = false;
  disk_audio() {
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ok = SDL_AudioInit("disk") == 0;
    if (!ok) {
      std::fprintf(stderr, "no disk audio driver: %s\n", SDL_GetError());
    }
  }
  ~disk_audio() {
    SDL_AudioQuit();
    std::filesystem::remove(file);
  }
  disk_audio(const disk_audio&) = delete;
  disk_audio& operator=(const disk_audio&) = delete;
};

void latency() {
  const disk_audio disk;
  if (!disk.ok) {
    return;
  }
  std::vector<double> ms;
  {
    auto device = std::make_shared<audiodevice>();
    for (int trial = 0; trial < 20; ++trial) {
      mixer mix(device);
      mix.play_music(std::make_unique<music>("sounds/stereo.ogg"), 0.0);
      // A steady game first, then the sound at a moment that moves from trial to trial.
      for (int frame = 0; frame < 20 + trial % 7; ++frame) {
        mix.update();
        SDL_Delay(16);
      }
      SDL_Delay(static_cast<Uint32>(trial * 5 % 16));
      SDL_LockAudioDevice(device->id());
      const size_t at = std::filesystem::file_size(disk.file) / 4;
      const auto mixed = std::chrono::steady_clock::now();
      mix.mix(shot(), 1.0);
      mix.update();
      SDL_UnlockAudioDevice(device->id());
      // Each buffer the driver takes is written at once and heard from then on, a frame every
      // 1/44100 s: the sound is heard at its buffer's time plus its place in the buffer.
      for (size_t written = at;;) {
        SDL_Delay(1);
        const double now = seconds_since(mixed);
        const size_t size = std::filesystem::file_size(disk.file) / 4;
        if (size == written) {
          continue;
        }
        const size_t onset = first_sound(capture(disk.file), written);
        if (onset < size) {
          const double place = static_cast<double>(onset) - static_cast<double>(shot_lead()) -
                               static_cast<double>(written);
          ms.push_back(1000 * (now + place / audiodevice::rate));
          break;
        }
        written = size;
      }
      SDL_ClearQueuedAudio(device->id());
    }
  }
  std::sort(ms.begin(), ms.end());
  std::fprintf(stderr,
               "latency: from mixing a sound to the driver playing its first frame, over %zu "
               "starts: min %.0f ms, median %.0f ms, max %.0f ms\n",
               ms.size(), ms.front(), ms[ms.size() / 2], ms.back());
}

// A shot fired every 0.16 s of game time, from frames of 1/60 s, on the disk driver; then where
// each starts in the capture, against when it was mixed.
void onsets() {
  std::vector<double> fired;
  std::vector<size_t> heard;
  {
    const disk_audio disk;
    if (!disk.ok) {
      return;
    }
    {
      auto device = std::make_shared<audiodevice>();
      mixer mix(device);
      const auto begin = std::chrono::steady_clock::now();
      const double frame = 1.0 / 60;
      double next = 0.0;
      for (int n = 0; fired.size() < 60 || n % 60 != 0; ++n) {
        if (fired.size() < 60 && n * frame >= next) {
          fired.push_back(seconds_since(begin));
          mix.mix(shot(), 1.0);
          next += 0.16;
        }
        mix.update();
        const double wait = (n + 1) * frame - seconds_since(begin);
        SDL_Delay(wait > 0 ? static_cast<Uint32>(wait * 1000) : 0);
      }
      // The last shots reach the driver.
      for (int n = 0; n < 30; ++n) {
        mix.update();
        SDL_Delay(16);
      }
    }
    const std::vector<int16_t> pcm = capture(disk.file);
    // A shot after at least 1000 frames of silence: less than the gap between two.
    const size_t gap = 1000;
    for (size_t f = 0, quiet = gap; f < pcm.size() / 2; ++f) {
      const bool silent = pcm[2 * f] == 0 && pcm[2 * f + 1] == 0;
      if (!silent && quiet >= gap) {
        heard.push_back(f - shot_lead());
      }
      quiet = silent ? quiet + 1 : 0;
    }
  }
  if (heard.size() != fired.size()) {
    std::fprintf(stderr, "onsets: %zu shots fired, %zu found in the capture\n", fired.size(),
                 heard.size());
    return;
  }
  // Spacing in the capture, as heard; and the onsets against the mix times, once the latency and
  // the driver's rate (its own clock, not the wall's) are taken out by a straight line.
  const size_t n = heard.size();
  double lo = 1e9, hi = 0, sum = 0;
  // The first shot goes into an idle device, whose takes are not known yet.
  for (size_t i = 2; i < n; ++i) {
    const double d = static_cast<double>(heard[i] - heard[i - 1]) / audiodevice::rate;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
    sum += d;
  }
  double mt = 0, mh = 0;
  for (size_t i = 0; i < n; ++i) {
    mt += fired[i] / n;
    mh += static_cast<double>(heard[i]) / audiodevice::rate / n;
  }
  double sxy = 0, sxx = 0;
  for (size_t i = 0; i < n; ++i) {
    sxy += (fired[i] - mt) * (static_cast<double>(heard[i]) / audiodevice::rate - mh);
    sxx += (fired[i] - mt) * (fired[i] - mt);
  }
  const double slope = sxy / sxx;
  double rlo = 1e9, rhi = -1e9;
  for (size_t i = 1; i < n; ++i) { // the first, into an idle device, apart
    const double r =
        static_cast<double>(heard[i]) / audiodevice::rate - mh - slope * (fired[i] - mt);
    rlo = std::min(rlo, r);
    rhi = std::max(rhi, r);
  }
  std::fprintf(stderr,
               "onsets: %zu shots mixed every 0.16 s of frames of 1/60 s (9 or 10 frames apart), "
               "after the first heard apart by min %.3f s, mean %.3f s, max %.3f s; onsets against "
               "mix times: jitter %.1f ms (max - min); the first, into an idle device, %.3f s "
               "before the second\n",
               n, lo, sum / static_cast<double>(n - 2), hi, 1000 * (rhi - rlo),
               static_cast<double>(heard[1] - heard[0]) / audiodevice::rate);
}
} // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  PHYSFS_init(argv[0]);
  PHYSFS_mount(inputs.c_str(), "/", 1);
  memory();
  latency();
  onsets();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PHYSFS_deinit();
  return 0;
}
