// assets_bench: what loading an image or a sound costs through the engine, next to what the
// decoding library alone costs on the same file, and what a cache hit costs.
//
//   images/photo.avif   1600x1000 (1.6 MP), lossy 8-bit 4:2:0, about 150 KB
//   sounds/stereo.ogg   8 s at 44.1 kHz stereo, the audio device's format: decoded as is
//   sounds/mono48k.ogg  8 s at 48 kHz mono: converted to 44.1 kHz stereo on load
//
// paired/...     the engine's load and the library alone, alternating within every iteration so
//                that load elsewhere on the machine hits both alike. Their counters give
//                milliseconds per megapixel or per second of audio for each, and the engine's
//                share = (engine - alone) / alone, in percent. The summary at the end is made
//                from these (medians over the repetitions).
// avif/, vorbis/ each side on its own, and the engine's extra steps one by one, to explain the
//                share. Every load figure is wall-clock time.
// cache_hit/     pixmappool::get and soundmanager::get on a name already loaded.
//
// The report goes to standard error. Standard output takes the engine's cache log, one line per
// lookup flushed with std::endl, so run it with stdout sent to /dev/null (tools/bench-assets
// does): the hit figures are then the engine's own work plus one write(2) to /dev/null each,
// not a terminal's scrolling. The usual --benchmark_* flags apply; --benchmark_out=FILE writes
// the figures to FILE as well.
//
// Runs headless: SDL_VIDEODRIVER=offscreen and SDL_AUDIODRIVER=dummy are set unless already set.

#include "audio/soundfx.hpp"
#include "files/io.hpp"
#include "graphics/pixmap.hpp"
#include "platform/audiodevice.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"
#include "resources/pixmappool.hpp"
#include "resources/soundmanager.hpp"

#include <SDL.h>
#include <algorithm>
#include <avif/avif.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fmt/format.h>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <physfs.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <vector>
#include <vorbis/vorbisfile.h>

#ifndef LUNETTE_BENCH_INPUTS
#error "LUNETTE_BENCH_INPUTS must name the folder of the benchmark inputs"
#endif

namespace {
const std::string image_name = "images/photo.avif";
const std::string stereo_name = "sounds/stereo.ogg";
const std::string mono_name = "sounds/mono48k.ogg";

// What the engine runs on, made once in main before any benchmark and released after all.
struct platform {
  window win{"lunette assets benchmark", 320, 200, false};
  std::shared_ptr<::renderer> renderer = std::make_shared<::renderer>(win.handle());
  std::shared_ptr<audiodevice> device = std::make_shared<audiodevice>();
};
platform* host = nullptr;

// Facts about the inputs, read once in main.
int image_width = 0;
int image_height = 0;
double image_megapixels = 0;
double stereo_seconds = 0;
double mono_seconds = 0;
std::vector<uint8_t> image_bytes;

std::string native_path(const std::string& name) {
  return std::string(LUNETTE_BENCH_INPUTS) + "/" + name;
}

void avif_check(avifResult result, const char* call) {
  if (result != AVIF_RESULT_OK) {
    throw std::runtime_error(fmt::format("[{}] {}", call, avifResultToString(result)));
  }
}

struct decoder_deleter {
  void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};
using decoder_ptr = std::unique_ptr<avifDecoder, decoder_deleter>;

// The first image of an AVIF file in memory, decoded with libavif's defaults as the engine uses
// them.
decoder_ptr decode(const std::vector<uint8_t>& bytes) {
  decoder_ptr decoder(avifDecoderCreate());
  avif_check(avifDecoderSetIOMemory(decoder.get(), bytes.data(), bytes.size()),
             "avifDecoderSetIOMemory");
  avif_check(avifDecoderParse(decoder.get()), "avifDecoderParse");
  avif_check(avifDecoderNextImage(decoder.get()), "avifDecoderNextImage");
  return decoder;
}

// ------------------------------------------------------------------------------ one load each

// The pool's miss path as a game meets it: a pool that has never seen the name.
void load_pool_miss() {
  pixmappool pool(host->renderer);
  benchmark::DoNotOptimize(pool.get(image_name));
}

// What the pool runs on a miss, without the map and the log line.
void load_pixmap() {
  benchmark::DoNotOptimize(std::make_shared<pixmap>(host->renderer, image_name));
}

// libavif on its own with the engine's settings (8-bit RGBA), from the file's bytes already in
// memory into a buffer of its own allocation.
void load_libavif_alone() {
  const decoder_ptr decoder = decode(image_bytes);
  avifRGBImage rgb;
  avifRGBImageSetDefaults(&rgb, decoder->image);
  rgb.depth = 8;
  rgb.format = AVIF_RGB_FORMAT_RGBA;
  avifRGBImageAllocatePixels(&rgb);
  const avifResult result = avifImageYUVToRGB(decoder->image, &rgb);
  benchmark::DoNotOptimize(rgb.pixels);
  benchmark::ClobberMemory();
  avifRGBImageFreePixels(&rgb);
  avif_check(result, "avifImageYUVToRGB");
}

// pixmap::pixmap with BGRA instead of RGBA: libavif writes BGRA into an ARGB8888 surface (B, G, R,
// A in memory on little-endian machines) instead of RGBA into an RGBA32 one. Shows what decoding
// to RGBA saves: from B, G, R, A the GL driver has to reorder every pixel of the texture upload.
void load_bgra_what_if() {
  const std::vector<uint8_t> bytes = io::read(image_name);
  const decoder_ptr decoder = decode(bytes);
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(decoder->image->width),
                                     static_cast<int>(decoder->image->height), 0,
                                     SDL_PIXELFORMAT_ARGB8888),
      SDL_FreeSurface);
  if (!surface) {
    throw std::runtime_error(SDL_GetError());
  }
  avifRGBImage rgb{};
  rgb.width = static_cast<uint32_t>(surface->w);
  rgb.height = static_cast<uint32_t>(surface->h);
  rgb.depth = 8;
  rgb.format = AVIF_RGB_FORMAT_BGRA;
  rgb.pixels = static_cast<uint8_t*>(surface->pixels);
  rgb.rowBytes = static_cast<uint32_t>(surface->pitch);
  avif_check(avifImageYUVToRGB(decoder->image, &rgb), "avifImageYUVToRGB");
  SDL_Texture* texture = SDL_CreateTextureFromSurface(*host->renderer, surface.get());
  if (texture == nullptr) {
    throw std::runtime_error(SDL_GetError());
  }
  SDL_DestroyTexture(texture);
}

// pixmap::pixmap (RGBA) without the SDL surface: the texture is filled from libavif's own buffer,
// which is neither zeroed first nor copied again.
void load_rgba_no_surface_what_if() {
  const std::vector<uint8_t> bytes = io::read(image_name);
  const decoder_ptr decoder = decode(bytes);
  avifRGBImage rgb;
  avifRGBImageSetDefaults(&rgb, decoder->image);
  rgb.depth = 8;
  rgb.format = AVIF_RGB_FORMAT_RGBA;
  avifRGBImageAllocatePixels(&rgb);
  const std::unique_ptr<avifRGBImage, decltype(&avifRGBImageFreePixels)> pixels(
      &rgb, avifRGBImageFreePixels);
  avif_check(avifImageYUVToRGB(decoder->image, &rgb), "avifImageYUVToRGB");
  const std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture(
      SDL_CreateTexture(*host->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                        static_cast<int>(rgb.width), static_cast<int>(rgb.height)),
      SDL_DestroyTexture);
  if (!texture ||
      SDL_UpdateTexture(texture.get(), nullptr, rgb.pixels, static_cast<int>(rgb.rowBytes)) != 0) {
    throw std::runtime_error(SDL_GetError());
  }
  // What SDL_CreateTextureFromSurface sets for a surface with alpha.
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
}

void load_manager_miss(const std::string& name) {
  soundmanager manager(host->device);
  benchmark::DoNotOptimize(manager.get(name));
}

void load_soundfx(const std::string& name) {
  benchmark::DoNotOptimize(std::make_shared<soundfx>(host->device, name));
}

// The whole file decoded to signed 16-bit little-endian PCM in its own rate and channels,
// through stdio.
std::vector<unsigned char> bare_decode(const std::string& path) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) {
    throw std::runtime_error(fmt::format("[ov_fopen] cannot open {}", path));
  }
  std::vector<unsigned char> pcm;
  char buffer[8192];
  int section = 0;
  for (;;) {
    const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got < 0) {
      ov_clear(&file);
      throw std::runtime_error(fmt::format("[ov_read] error {} in {}", got, path));
    }
    if (got == 0) {
      break;
    }
    pcm.insert(pcm.end(), buffer, buffer + got);
  }
  ov_clear(&file);
  return pcm;
}

// SDL's conversion of a whole run of PCM in memory, as the engine makes it for a file not in the
// device's format.
std::vector<unsigned char> sdl_convert(std::vector<unsigned char> pcm, int channels, int rate,
                                       int to_channels, int to_rate) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16LSB, static_cast<Uint8>(channels), rate, AUDIO_S16LSB,
                        static_cast<Uint8>(to_channels), to_rate) < 0) {
    throw std::runtime_error(SDL_GetError());
  }
  cvt.len = static_cast<int>(pcm.size());
  pcm.resize(pcm.size() * static_cast<size_t>(cvt.len_mult));
  cvt.buf = pcm.data();
  if (SDL_ConvertAudio(&cvt) != 0) {
    throw std::runtime_error(SDL_GetError());
  }
  pcm.resize(static_cast<size_t>(cvt.len_cvt));
  return pcm;
}

std::vector<unsigned char> to_device(std::vector<unsigned char> pcm, int channels, int rate) {
  return sdl_convert(std::move(pcm), channels, rate, 2, 44100);
}

// The same result (to one least significant bit) with the rate converted before the channels:
// SDL converts the channels first, so one converter from mono resamples two channels.
std::vector<unsigned char> to_device_resampling_first(std::vector<unsigned char> pcm, int channels,
                                                      int rate) {
  return sdl_convert(sdl_convert(std::move(pcm), channels, rate, channels, 44100), channels, 44100,
                     2, 44100);
}

// ---------------------------------------------------------------------------- benchmark bodies

// Seconds per unit of work (megapixel, second of audio): the iteration time over `units`.
benchmark::Counter per(double units) {
  return benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
}

// `load` once per iteration; `unit` names the counter of seconds per unit of work.
void repeat(benchmark::State& state, const std::function<void()>& load, const char* unit,
            double units) {
  try {
    for (auto _ : state) {
      load();
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  state.counters[unit] = per(units);
}

// The engine's load and the library's alone once each per iteration, in turn first, each timed.
void paired(benchmark::State& state, const std::function<void()>& engine,
            const std::function<void()>& alone, double units) {
  using clock = std::chrono::steady_clock;
  std::chrono::duration<double> engine_time{0};
  std::chrono::duration<double> alone_time{0};
  bool engine_first = true;
  try {
    for (auto _ : state) {
      for (int turn = 0; turn < 2; ++turn) {
        const bool run_engine = (turn == 0) == engine_first;
        const auto start = clock::now();
        run_engine ? engine() : alone();
        (run_engine ? engine_time : alone_time) += clock::now() - start;
      }
      engine_first = !engine_first;
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  const double scale = 1e3 / static_cast<double>(state.iterations()) / units;
  state.counters["engine_ms"] = engine_time.count() * scale;
  state.counters["alone_ms"] = alone_time.count() * scale;
  state.counters["share_pct"] = (engine_time / alone_time - 1) * 100;
}

// The part of libavif's time that is the YUV to RGBA conversion, into a reused buffer.
void avif_step_yuv_to_rgba(benchmark::State& state) {
  try {
    const decoder_ptr decoder = decode(image_bytes);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, decoder->image);
    rgb.depth = 8;
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    avifRGBImageAllocatePixels(&rgb);
    for (auto _ : state) {
      avifImageYUVToRGB(decoder->image, &rgb);
      benchmark::ClobberMemory();
    }
    avifRGBImageFreePixels(&rgb);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  state.counters["per_MP"] = per(image_megapixels);
}

void avif_step_surface(benchmark::State& state) {
  for (auto _ : state) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image_width, image_height, 0, SDL_PIXELFORMAT_RGBA32);
    benchmark::DoNotOptimize(surface);
    SDL_FreeSurface(surface);
  }
}

// The upload, from a surface in the engine's format (RGBA32, ABGR8888 on little-endian machines,
// libavif's RGBA) or in the BGRA one (ARGB8888, libavif's BGRA).
void avif_step_texture(benchmark::State& state, Uint32 format) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image_width, image_height, 0, format);
  if (surface == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(*host->renderer, surface);
    if (texture == nullptr) {
      state.SkipWithError(SDL_GetError());
      break;
    }
    SDL_DestroyTexture(texture);
  }
  SDL_FreeSurface(surface);
  state.counters["per_MP"] = per(image_megapixels);
}

void cache_hit_pixmappool(benchmark::State& state) {
  pixmappool pool(host->renderer);
  try {
    pool.get(image_name);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(pool.get(image_name));
  }
}

void cache_hit_soundmanager(benchmark::State& state) {
  soundmanager manager(host->device);
  try {
    manager.get(stereo_name);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(manager.get(stereo_name));
  }
}

// A hit as the cache makes it, with its log line (as `log` has it) or without one.
enum class log_line { none, unflushed };
void cache_hit_what_if(benchmark::State& state, log_line log) {
  std::unordered_map<std::string, std::shared_ptr<int>> assets;
  assets.emplace(image_name, std::make_shared<int>(1));
  const std::string name = image_name;
  const std::string_view owner = "pixmappool";
  for (auto _ : state) {
    const auto found = assets.find(name);
    if (log == log_line::unflushed) {
      std::cout << '[' << owner << "] cache hit: " << name << '\n';
    }
    std::shared_ptr<int> copy = found->second;
    benchmark::DoNotOptimize(copy);
  }
  std::cout.flush();
}

// ------------------------------------------------------------------------------------ report

// The console table, then a summary from the paired benchmarks and the cache hits (medians of
// the repetitions when there are several).
class summary_reporter : public benchmark::ConsoleReporter {
public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations <= 0) {
        continue;
      }
      // Under --benchmark_display_aggregates_only only the aggregates come here.
      const bool single = run.run_type == Run::RT_Iteration;
      if (!single && run.aggregate_name != "median") {
        continue;
      }
      auto& table = single ? figures_ : medians_;
      auto& of_run = table[run.run_name.function_name];
      of_run["seconds"].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
      for (const auto& [name, counter] : run.counters) {
        of_run[name].push_back(counter.value);
      }
      repetitions_ = std::max(repetitions_, run.repetitions);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << fmt::format("\nSummary: medians of {} repetition(s), wall clock\n",
                       std::max<int64_t>(repetitions_, 1));
    out << fmt::format("{:<44} {:>8} {:>14} {:>15}\n", "", "engine", "library alone",
                       "engine's share");
    pair_row(out, "AVIF load, ms per megapixel", "paired/avif/pool_miss_vs_libavif");
    pair_row(out, "  what-if: BGRA into ARGB8888", "paired/avif/bgra_what_if_vs_libavif");
    pair_row(out, "  what-if: RGBA, texture from avif buffer",
             "paired/avif/rgba_no_surface_what_if_vs_libavif");
    pair_row(out, "Vorbis 44.1 kHz stereo, ms per s of audio",
             "paired/vorbis/stereo44k/manager_miss_vs_bare_decode");
    const bool mono = pair_row(out, "Vorbis 48 kHz mono, ms per s of audio (1)",
                               "paired/vorbis/mono48k/manager_miss_vs_bare_decode");
    pair_row(out, "  against decode + SDL conversion (2)",
             "paired/vorbis/mono48k/manager_miss_vs_bare_decode_convert");
    if (mono) {
      out << "  (1) the engine converts to 44.1 kHz stereo, the bare decode does not\n"
             "  (2) the bare decode, then the engine's SDL_ConvertAudio of the whole run in "
             "memory\n";
    }
    if (const auto one = median("vorbis/mono48k/step/sdl_convert_audio", "seconds"),
        first = median("vorbis/mono48k/what_if/resample_then_upmix", "seconds");
        one && first) {
      out << fmt::format("{:<44} {:>8.3f}\n", "  conversion alone, as the engine does it",
                         *one * 1e3 / mono_seconds);
      out << fmt::format("{:<44} {:>8.3f}\n", "  what-if: resample mono, then upmix",
                         *first * 1e3 / mono_seconds);
    }
    for (const auto& [label, name] :
         {std::pair{"cache hit, pixmappool::get", "cache_hit/pixmappool"},
          std::pair{"cache hit, soundmanager::get", "cache_hit/soundmanager"},
          std::pair{"  what-if: map lookup + shared_ptr copy only", "cache_hit/what_if/no_log"},
          std::pair{"  what-if: same + log line without flush",
                    "cache_hit/what_if/log_without_flush"}}) {
      if (const auto seconds = median(name, "seconds")) {
        out << fmt::format("{:<44} {:>8.1f} ns\n", label, *seconds * 1e9);
      }
    }
  }

private:
  using figures = std::map<std::string, std::map<std::string, std::vector<double>>>;

  std::optional<double> median(const std::string& run, const std::string& figure) const {
    for (const figures* source : {&figures_, &medians_}) {
      const auto found = source->find(run);
      if (found == source->end()) {
        continue;
      }
      const auto values = found->second.find(figure);
      if (values == found->second.end() || values->second.empty()) {
        continue;
      }
      std::vector<double> sorted = values->second;
      std::sort(sorted.begin(), sorted.end());
      const size_t n = sorted.size();
      return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    return std::nullopt;
  }

  // Whether the run was there to print.
  bool pair_row(std::ostream& out, const char* label, const std::string& run) const {
    const auto engine = median(run, "engine_ms");
    const auto alone = median(run, "alone_ms");
    const auto share = median(run, "share_pct");
    if (!engine || !alone || !share) {
      return false;
    }
    out << fmt::format("{:<44} {:>8.3f} {:>14.3f} {:>14.1f}%\n", label, *engine, *alone, *share);
    return true;
  }

  figures figures_;
  figures medians_;
  int64_t repetitions_ = 0;
};

// --------------------------------------------------------------------------------- registration

void register_benchmarks() {
  using benchmark::kMillisecond;
  using benchmark::kNanosecond;
  const auto load = [](const std::string& name, std::function<void()> body, const char* unit,
                       double* units) {
    return benchmark::RegisterBenchmark(
               name.c_str(),
               [body, unit, units](benchmark::State& state) { repeat(state, body, unit, *units); })
        ->Unit(kMillisecond)
        ->UseRealTime();
  };
  const auto pair = [](const std::string& name, std::function<void()> engine,
                       std::function<void()> alone, double* units) {
    return benchmark::RegisterBenchmark(name.c_str(),
                                        [engine, alone, units](benchmark::State& state) {
                                          paired(state, engine, alone, *units);
                                        })
        ->Unit(kMillisecond)
        ->UseRealTime()
        ->MinTime(1.5);
  };

  // AVIF.
  pair("paired/avif/pool_miss_vs_libavif", load_pool_miss, load_libavif_alone, &image_megapixels);
  pair("paired/avif/bgra_what_if_vs_libavif", load_bgra_what_if, load_libavif_alone,
       &image_megapixels);
  pair("paired/avif/rgba_no_surface_what_if_vs_libavif", load_rgba_no_surface_what_if,
       load_libavif_alone, &image_megapixels);
  load("avif/engine/pool_miss", load_pool_miss, "per_MP", &image_megapixels);
  load("avif/engine/pixmap", load_pixmap, "per_MP", &image_megapixels);
  load("avif/libavif_alone", load_libavif_alone, "per_MP", &image_megapixels);
  benchmark::RegisterBenchmark("avif/step/libavif_yuv_to_rgba", avif_step_yuv_to_rgba)
      ->Unit(kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("avif/step/io_read",
                               [](benchmark::State& state) {
                                 repeat(
                                     state, [] { benchmark::DoNotOptimize(io::read(image_name)); },
                                     "per_MP", image_megapixels);
                               })
      ->Unit(kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("avif/step/surface_create_free", avif_step_surface)
      ->Unit(kMillisecond)
      ->UseRealTime();
  for (const auto& [tag, format] : {std::pair{"argb8888", SDL_PIXELFORMAT_ARGB8888},
                                    std::pair{"rgba32", SDL_PIXELFORMAT_RGBA32}}) {
    const Uint32 chosen = format;
    benchmark::RegisterBenchmark(
        fmt::format("avif/step/texture_from_surface/{}", tag).c_str(),
        [chosen](benchmark::State& state) { avif_step_texture(state, chosen); })
        ->Unit(kMillisecond)
        ->UseRealTime()
        ->Iterations(200);
  }
  load("avif/what_if/bgra_argb8888", load_bgra_what_if, "per_MP", &image_megapixels);

  // Vorbis.
  struct sound {
    const char* tag;
    const std::string* name;
    double* seconds;
  };
  for (const sound& s : {sound{"stereo44k", &stereo_name, &stereo_seconds},
                         sound{"mono48k", &mono_name, &mono_seconds}}) {
    const std::string name = *s.name;
    const std::string path = native_path(name);
    pair(
        fmt::format("paired/vorbis/{}/manager_miss_vs_bare_decode", s.tag),
        [name] { load_manager_miss(name); },
        [path] { benchmark::DoNotOptimize(bare_decode(path)); }, s.seconds);
    load(
        fmt::format("vorbis/{}/engine/manager_miss", s.tag), [name] { load_manager_miss(name); },
        "per_audio_s", s.seconds);
    load(
        fmt::format("vorbis/{}/engine/soundfx", s.tag), [name] { load_soundfx(name); },
        "per_audio_s", s.seconds);
    load(
        fmt::format("vorbis/{}/bare_decode", s.tag),
        [path] { benchmark::DoNotOptimize(bare_decode(path)); }, "per_audio_s", s.seconds);
  }
  const std::string mono_path = native_path(mono_name);
  pair(
      "paired/vorbis/mono48k/manager_miss_vs_bare_decode_convert",
      [] { load_manager_miss(mono_name); },
      [mono_path] { benchmark::DoNotOptimize(to_device(bare_decode(mono_path), 1, 48000)); },
      &mono_seconds);
  using convert = std::vector<unsigned char> (*)(std::vector<unsigned char>, int, int);
  for (const auto& [tag, how] :
       {std::pair{"step/sdl_convert_audio", static_cast<convert>(to_device)},
        std::pair{"what_if/resample_then_upmix",
                  static_cast<convert>(to_device_resampling_first)}}) {
    const convert chosen = how;
    benchmark::RegisterBenchmark(
        fmt::format("vorbis/mono48k/{}", tag).c_str(),
        [mono_path, chosen](benchmark::State& state) {
          std::vector<unsigned char> pcm;
          try {
            pcm = bare_decode(mono_path);
          } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
          }
          repeat(
              state, [&pcm, chosen] { benchmark::DoNotOptimize(chosen(pcm, 1, 48000)); },
              "per_audio_s", mono_seconds);
        })
        ->Unit(kMillisecond)
        ->UseRealTime();
  }

  // Cache hits.
  benchmark::RegisterBenchmark("cache_hit/pixmappool", cache_hit_pixmappool)->Unit(kNanosecond);
  benchmark::RegisterBenchmark("cache_hit/soundmanager", cache_hit_soundmanager)->Unit(kNanosecond);
  benchmark::RegisterBenchmark("cache_hit/what_if/no_log", [](benchmark::State& state) {
    cache_hit_what_if(state, log_line::none);
  })->Unit(kNanosecond);
  benchmark::RegisterBenchmark("cache_hit/what_if/log_without_flush", [](benchmark::State& state) {
    cache_hit_what_if(state, log_line::unflushed);
  })->Unit(kNanosecond);
}

// ----------------------------------------------------------------------------------- set-up

double seconds_of(const std::string& name) {
  OggVorbis_File file;
  const std::string path = native_path(name);
  if (ov_fopen(path.c_str(), &file) != 0) {
    throw std::runtime_error(fmt::format("[ov_fopen] cannot open {}", path));
  }
  const double seconds = ov_time_total(&file, -1);
  ov_clear(&file);
  return seconds;
}

// What draws when SDL renders through OpenGL: a GPU's driver, or Mesa's llvmpipe on the CPU,
// which changes what a texture upload costs.
std::string gl_renderer(const SDL_RendererInfo& info) {
  if (std::string_view(info.name).substr(0, 6) != "opengl") {
    return "";
  }
  using get_string = const unsigned char* (*)(unsigned int);
  const auto get = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get != nullptr ? get(0x1F01 /* GL_RENDERER */) : nullptr;
  return name != nullptr ? fmt::format(" ({})", reinterpret_cast<const char*>(name)) : "";
}

void read_inputs() {
  image_bytes = io::read(image_name);
  const decoder_ptr decoder(avifDecoderCreate());
  avif_check(avifDecoderSetIOMemory(decoder.get(), image_bytes.data(), image_bytes.size()),
             "avifDecoderSetIOMemory");
  avif_check(avifDecoderParse(decoder.get()), "avifDecoderParse");
  image_width = static_cast<int>(decoder->image->width);
  image_height = static_cast<int>(decoder->image->height);
  image_megapixels = static_cast<double>(image_width) * image_height / 1e6;
  stereo_seconds = seconds_of(stereo_name);
  mono_seconds = seconds_of(mono_name);
}
} // namespace

int main(int argc, char** argv) {
  if (isatty(STDOUT_FILENO) != 0) {
    std::cerr << "assets_bench: standard output takes the engine's cache log, one line per "
                 "lookup: send it elsewhere, e.g. >/dev/null (the report is on standard error)\n";
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
    std::cerr << "assets_bench: SDL_Init failed: " << SDL_GetError() << '\n';
    return 1;
  }
  if (PHYSFS_init(argv[0]) == 0 || PHYSFS_mount(LUNETTE_BENCH_INPUTS, "/", 1) == 0) {
    std::cerr << "assets_bench: cannot mount " << LUNETTE_BENCH_INPUTS << ": "
              << PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()) << '\n';
    SDL_Quit();
    return 1;
  }

  int status = 0;
  try {
    platform made;
    host = &made;
    read_inputs();

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(*made.renderer, &info);
    std::cerr << fmt::format("video driver {}, renderer {}{}, audio driver {}\n",
                             SDL_GetCurrentVideoDriver(), info.name, gl_renderer(info),
                             SDL_GetCurrentAudioDriver());
    std::cerr << fmt::format("{}: {}x{} ({:.3f} MP), {} bytes; {}: {:.2f} s; {}: {:.2f} s\n",
                             image_name, image_width, image_height, image_megapixels,
                             image_bytes.size(), stereo_name, stereo_seconds, mono_name,
                             mono_seconds);

    register_benchmarks();
    summary_reporter reporter(isatty(STDERR_FILENO) != 0 ? benchmark::ConsoleReporter::OO_Color
                                                         : benchmark::ConsoleReporter::OO_None);
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    host = nullptr;
  } catch (const std::exception& error) {
    std::cerr << "assets_bench: " << error.what() << '\n';
    status = 1;
  }
  benchmark::Shutdown();
  PHYSFS_deinit();
  SDL_Quit();
  return status;
}
