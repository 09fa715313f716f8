// The measuring half shared by the sprite benchmarks: command line, counting allocators, the
// timed frame loop and the one result line each run prints.
#pragma once

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
// The C++ build of Lua: its functions have C++ linkage, so no extern "C" around the headers.
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <string>
#include <vector>

namespace bench {

// Calls of the global operator new (every form), counted by allocations.cpp.
unsigned long long cxx_allocations();

// Lua's allocator, counting the blocks it hands out (not the resizes, not the frees).
inline unsigned long long lua_blocks = 0;
inline void* lua_allocate(void*, void* block, size_t old_size, size_t new_size) {
  if (new_size == 0) {
    std::free(block);
    return nullptr;
  }
  if (block == nullptr) {
    ++lua_blocks;
  }
  (void)old_size;
  return std::realloc(block, new_size);
}

inline int lua_panic(lua_State* state) {
  const char* text = lua_tostring(state, -1);
  std::fprintf(stderr, "lua: error: %s\n", text != nullptr ? text : "(no message)");
  std::fflush(stderr);
  std::_Exit(1);
}

// A fresh interpreter with the standard libraries on the counting allocator.
inline lua_State* new_lua() {
  lua_State* state = lua_newstate(lua_allocate, nullptr);
  lua_atpanic(state, lua_panic);
  luaL_openlibs(state);
  return state;
}

// What collectgarbage("count") answers after collectgarbage() twice: the KiB in use once all
// garbage is gone. One full collection only runs the finalizers of dead userdata (lunette's
// entity handles have one); their memory goes in the next.
inline double lua_kib_after_collect(lua_State* state) {
  lua_gc(state, LUA_GCCOLLECT);
  lua_gc(state, LUA_GCCOLLECT);
  return lua_gc(state, LUA_GCCOUNT) + lua_gc(state, LUA_GCCOUNTB) / 1024.0;
}

inline double lua_kib(lua_State* state) {
  return lua_gc(state, LUA_GCCOUNT) + lua_gc(state, LUA_GCCOUNTB) / 1024.0;
}

inline void run_file(lua_State* state, const std::string& path) {
  if (luaL_dofile(state, path.c_str()) != LUA_OK) {
    std::fprintf(stderr, "lua: error: %s\n", lua_tostring(state, -1));
    std::exit(1);
  }
}

// Peak resident set of this process so far, in KiB (0 when /proc is not there).
inline long vmhwm_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::strtol(line.c_str() + 6, nullptr, 10);
    }
  }
  return 0;
}

struct options {
  long n = 1000;
  long frames = 300;
  long warmup = 60;
  // When > 0, also prints Lua's memory after a full collection every that many frames.
  long gc_every = 0;
  std::string directory = SPRITES_DIRECTORY;
  // The engine's scene script, and the name its results go under.
  std::string scene = "engine-scene.lua";
  std::string name = "engine";
  // Whether the draw pass hands its batches to the renderer as it goes, as the engine does;
  // without, the pass times the CPU's part alone.
  bool flush = true;
};

inline options parse(int argc, char** argv) {
  options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const char* value = argv[i + 1];
    if (key == "--n") {
      o.n = std::strtol(value, nullptr, 10);
    } else if (key == "--frames") {
      o.frames = std::strtol(value, nullptr, 10);
    } else if (key == "--warmup") {
      o.warmup = std::strtol(value, nullptr, 10);
    } else if (key == "--gc-every") {
      o.gc_every = std::strtol(value, nullptr, 10);
    } else if (key == "--dir") {
      o.directory = value;
    } else if (key == "--scene") {
      o.scene = value;
    } else if (key == "--name") {
      o.name = value;
    } else if (key == "--flush") {
      o.flush = std::strtol(value, nullptr, 10) != 0;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--n N] [--frames F] [--warmup W] [--gc-every K] [--dir DIR] "
                   "[--scene FILE --name NAME] [--flush 0|1]\n",
                   argv[0]);
      std::exit(2);
    }
  }
  if (o.n < 1 || o.frames < 1 || o.warmup < 0 || o.gc_every < 0) {
    std::fprintf(stderr, "%s: N and frames must be positive\n", argv[0]);
    std::exit(2);
  }
  return o;
}

// The clock of one frame: each body marks where its update, draw and present passes end.
class stopwatch {
public:
  using clock = std::chrono::steady_clock;
  void start() { mark_ = clock::now(); }
  // Nanoseconds since the previous mark (or start).
  int64_t lap() {
    const auto now = clock::now();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now - mark_).count();
    mark_ = now;
    return ns;
  }

private:
  clock::time_point mark_;
};

struct passes {
  int64_t update_ns = 0;
  int64_t draw_ns = 0;
  int64_t present_ns = 0;
};

inline std::string renderer_description(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) {
    return "unknown";
  }
  std::string text = info.name != nullptr ? info.name : "unknown";
  text += (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? "+vsync" : "+novsync";
  return text;
}

// Runs warm-up frames, then the timed frames, and prints one line of results. `frame` runs one
// whole frame and returns the durations of its passes.
template <typename Frame>
void measure(const char* name, const options& o, lua_State* state, SDL_Renderer* renderer,
             Frame&& frame) {
  for (long i = 0; i < o.warmup; ++i) {
    frame();
  }
  const double lua_start = lua_kib_after_collect(state);
  if (o.gc_every > 0) {
    std::printf("lua-memory impl=%s n=%ld frame=0 kib=%.1f uncollected_kib=%.1f\n", name, o.n,
                lua_start, lua_start);
    std::fflush(stdout);
  }

  std::vector<int64_t> frame_ns;
  std::vector<int64_t> update_ns;
  std::vector<int64_t> draw_ns;
  frame_ns.reserve(static_cast<size_t>(o.frames));
  update_ns.reserve(static_cast<size_t>(o.frames));
  draw_ns.reserve(static_cast<size_t>(o.frames));
  passes total;
  unsigned long long cxx = 0;
  unsigned long long lua = 0;
  stopwatch whole;
  for (long i = 1; i <= o.frames; ++i) {
    const unsigned long long cxx_before = cxx_allocations();
    const unsigned long long lua_before = lua_blocks;
    whole.start();
    const passes p = frame();
    frame_ns.push_back(whole.lap());
    cxx += cxx_allocations() - cxx_before;
    lua += lua_blocks - lua_before;
    update_ns.push_back(p.update_ns);
    draw_ns.push_back(p.draw_ns);
    total.update_ns += p.update_ns;
    total.draw_ns += p.draw_ns;
    total.present_ns += p.present_ns;
    if (o.gc_every > 0 && i % o.gc_every == 0) {
      const double uncollected = lua_kib(state);
      std::printf("lua-memory impl=%s n=%ld frame=%ld kib=%.1f uncollected_kib=%.1f\n", name, o.n,
                  i, lua_kib_after_collect(state), uncollected);
      std::fflush(stdout);
    }
  }
  const double lua_before_end = lua_kib(state);
  const double lua_end = lua_kib_after_collect(state);

  int64_t sum = 0;
  for (const int64_t ns : frame_ns) {
    sum += ns;
  }
  const double frames = static_cast<double>(o.frames);
  const double per_entity = frames * static_cast<double>(o.n);
  // Medians too: a frame that the machine's other work preempted moves the mean, not them.
  const auto median = [](std::vector<int64_t>& values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return static_cast<double>(values[values.size() / 2]);
  };
  const double n = static_cast<double>(o.n);
  std::printf("result impl=%s n=%ld frames=%ld frame_ms=%.3f frame_ms_median=%.3f "
              "update_ns=%.1f update_ns_median=%.1f draw_ns=%.1f draw_ns_median=%.1f "
              "present_ms=%.3f cxx_allocs_per_frame=%.2f "
              "lua_allocs_per_frame=%.1f vmhwm_kib=%ld lua_kib_start=%.1f lua_kib_end=%.1f "
              "lua_kib_end_uncollected=%.1f renderer=%s\n",
              name, o.n, o.frames, static_cast<double>(sum) / frames / 1e6, median(frame_ns) / 1e6,
              static_cast<double>(total.update_ns) / per_entity, median(update_ns) / n,
              static_cast<double>(total.draw_ns) / per_entity, median(draw_ns) / n,
              static_cast<double>(total.present_ns) / frames / 1e6,
              static_cast<double>(cxx) / frames, static_cast<double>(lua) / frames, vmhwm_kib(),
              lua_start, lua_end, lua_before_end, renderer_description(renderer).c_str());
  std::fflush(stdout);
}

} // namespace bench
