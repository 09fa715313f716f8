// text_bench: what laying out and drawing a text costs, next to SDL_ttf drawing it whole, and what
// fonts hold in memory.
//
// layout/...        16384 bytes in 4096 lines ("abc\n"), drawn at 1 pixel in the default font and
//                   in a copy of it whose line skip is 0: the engine's text::render against
//                   TTF_RenderUTF8_Blended_Wrapped, which measures the rest of the text at every
//                   line.
// font/new_size     opening one more size of a font file already open (its bytes shared).
// font/read_default the default font's file read whole, as a font pool does when no open font holds
//                   its bytes.
// font/size_change  what an entity's change of font size costs: the pool's font at another of
//                   40 sizes and a score drawn in it.
// shaped/...        beyond lines: a 200-byte paragraph wrapped to 360 pixels and centred, at 18
//                   pixels; 16384 bytes of Latin, Hebrew, Arabic, digits and bidi controls
//                   wrapped to 600 pixels at 12; one word of 16384 letters at 1 pixel wrapped
//                   to 8, a few letters a line.
// font/1024_sizes   the default font held open at every size from 1 to 1024, each having drawn a
//                   score; the counter is the memory they hold (resident set, MB).
//
// Runs headless: SDL_VIDEODRIVER=offscreen is set unless already set.
#include "fontmetrics.hpp"
#include "graphics/font.hpp"
#include "graphics/text.hpp"
#include "resources/fontpool.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <physfs.h>
#include <string>
#include <vector>

namespace {
std::string lines() {
  std::string s;
  for (int i = 0; i < 4096; ++i) {
    s += "abc\n";
  }
  return s;
}

const text::target anywhere{nullptr, {8192, 8192}, 4096 * 4096, nullptr};

std::shared_ptr<font> at_one_pixel(bool zero_skip) {
  const font::bytes bytes = font::read("");
  if (!zero_skip) {
    return std::make_shared<font>("", bytes, 1);
  }
  return std::make_shared<font>(
      "",
      std::make_shared<const std::vector<uint8_t>>(fontmetrics::with_metrics(*bytes, {1, -1, -2})),
      1);
}

void engine_layout(benchmark::State& state, bool zero_skip) {
  const auto f = at_one_pixel(zero_skip);
  const std::string s = lines();
  for (auto _ : state) {
    benchmark::DoNotOptimize(text::render(*f, s, anywhere, 0));
  }
}

void sdl_ttf_layout(benchmark::State& state, bool zero_skip) {
  const auto f = at_one_pixel(zero_skip);
  const std::string s = lines();
  for (auto _ : state) {
    SDL_FreeSurface(
        TTF_RenderUTF8_Blended_Wrapped(f->handle(), s.c_str(), {255, 255, 255, 255}, 0));
  }
}

void new_size(benchmark::State& state) {
  const auto held = std::make_shared<font>("", font::read(""), 24);
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::make_shared<font>("", held->data(), 25));
  }
}

void read_default(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(font::read(""));
  }
}

void size_change(benchmark::State& state) {
  fontpool pool;
  const auto held = pool.get("", 24);
  int i = 0;
  for (auto _ : state) {
    const auto f = pool.get("", 20 + i++ % 40);
    benchmark::DoNotOptimize(text::render(*f, "Score: 42", anywhere, 0));
  }
}

// One word of 16384 letters, cut into lines of a few letters each.
void long_word(benchmark::State& state, int wrap) {
  const std::string s(text::max_length, 'a');
  textstyle style;
  style.wrap = wrap;
  const auto f = std::make_shared<font>("", font::read(""), 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(text::render(*f, s, anywhere, 0, style));
  }
}

void shaped(benchmark::State& state, bool mixed) {
  std::string s;
  textstyle style;
  int pixels = 18;
  if (mixed) {
    const char* words[] = {"abc ",   "\u05e2\u05d1\u05e8\u05d9\u05ea ",
                           "\u202b", "\u0645\u0631\u062d\u0628\u0627 ",
                           "\u2067", "123 ",
                           "\u202c"};
    for (size_t i = 0; s.size() + 16 < text::max_length; ++i) {
      s += words[i % std::size(words)];
    }
    style.wrap = 600;
    pixels = 12;
  } else {
    while (s.size() < 200) {
      s += "The keeper looks up from his lamp. ";
    }
    style.wrap = 360;
    style.align = textstyle::alignment::center;
  }
  const auto f = std::make_shared<font>("", font::read(""), pixels);
  for (auto _ : state) {
    benchmark::DoNotOptimize(text::render(*f, s, anywhere, 0, style));
  }
}

long resident_kb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void every_size(benchmark::State& state) {
  for (auto _ : state) {
    malloc_trim(0);
    const long before = resident_kb();
    fontpool pool;
    std::vector<std::shared_ptr<font>> held;
    for (int pixels = font::min_size; pixels <= font::max_size; ++pixels) {
      held.push_back(pool.get("", pixels));
      benchmark::DoNotOptimize(text::render(*held.back(), "Score: 42", anywhere, 0));
    }
    malloc_trim(0);
    state.counters["MB"] = double(resident_kb() - before) / 1024;
  }
}
} // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || PHYSFS_init(argv[0]) == 0) {
    return 1;
  }
  benchmark::RegisterBenchmark("layout/engine/default", engine_layout, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("layout/engine/line_skip_0", engine_layout, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("layout/sdl_ttf_wrapped/default", sdl_ttf_layout, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("layout/sdl_ttf_wrapped/line_skip_0", sdl_ttf_layout, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("font/new_size", new_size)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("font/read_default", read_default)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("font/size_change", size_change)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("shaped/dialogue_wrap_centre", shaped, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("shaped/mixed_16384_wrap_600", shaped, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("shaped/word_16384_wrap_8", long_word, 8)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("font/1024_sizes", every_size)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TTF_Quit();
  PHYSFS_deinit();
  SDL_Quit();
  return 0;
}
