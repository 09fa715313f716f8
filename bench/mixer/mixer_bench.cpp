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
//   latency  SDL's disk audio driver, frames of 16 ms under music at volume 0: the time from the
//            update that mixes a sound to the driver taking its first sample off the queue, over
//            20 starts. The driver takes a buffer of 4096 frames (93 ms) whenever the device needs
//            the next, so the sound is at most that far from being heard, after the rest of the
//            frame in which a script started it.
//   memory   a piece of 3 minutes 4 s (23 chained copies of stereo.ogg, made by
//            tests/fixtures/make-chained) as music: the heap it holds once playing, against its
//            PCM as a sound played whole.

#include "platform/audiodevice.hpp"
#include "resources/io.hpp"
#include "resources/mixer.hpp"
#include "resources/music.hpp"
#include "resources/soundfx.hpp"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

void latency() {
  const std::string file = std::filesystem::temp_directory_path() / "lunette-latency.raw";
  SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  if (SDL_AudioInit("disk") != 0) {
    std::fprintf(stderr, "latency: no disk audio driver: %s\n", SDL_GetError());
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
      mix.mix(stereo(), 1.0);
      SDL_LockAudioDevice(device->id());
      const auto at = static_cast<size_t>(std::filesystem::file_size(file));
      mix.update();
      SDL_UnlockAudioDevice(device->id());
      const auto start = std::chrono::steady_clock::now();
      // The sound's first frame is the first one the driver takes after `at`.
      while (std::filesystem::file_size(file) <= at) {
        SDL_Delay(1);
      }
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      SDL_ClearQueuedAudio(device->id());
    }
  }
  SDL_AudioQuit();
  std::filesystem::remove(file);
  std::sort(ms.begin(), ms.end());
  std::fprintf(stderr,
               "latency: from the update to the driver taking the sound's first frame, over %zu "
               "starts: min %.0f ms, median %.0f ms, max %.0f ms (at most one buffer of 4096 "
               "frames, 93 ms, which the driver takes when the device needs the next)\n",
               ms.size(), ms.front(), ms[ms.size() / 2], ms.back());
}
} // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  PHYSFS_init(argv[0]);
  PHYSFS_mount(inputs.c_str(), "/", 1);
  memory();
  latency();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PHYSFS_deinit();
  return 0;
}
