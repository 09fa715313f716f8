// The sprite scene with nothing between the frame and SDL and Lua's C API: the least any engine
// must spend on it, to hold lunette's figures against.
//
// Each entity is a plain struct in one array. Its update closure (from mover.lua, as lunette's)
// sits in the registry and is called with one lua_call, its argument a light userdata pointing at
// the struct. All light userdata share one metatable whose C __index and __newindex read and
// write x, y and angle straight in the struct: the least that lets the closure's `e.x` and
// `e.angle` work unchanged, with no allocation and no type check. The draw pass makes one
// SDL_RenderCopyEx per entity from one texture, flushing every 128 as lunette does (unless
// --flush 0), on a window and renderer made with the same flags as lunette's (the hint
// SDL_RENDER_VSYNC=0 turns the vsync flag off for both).
#include "harness.hpp"

#include <avif/avif.h>
#include <fstream>
#include <iterator>
#include <memory>

namespace {
struct sprite {
  int32_t x = 0;
  int32_t y = 0;
  double angle = 0.0;
};

int index_sprite(lua_State* state) {
  const auto* s = static_cast<const sprite*>(lua_touserdata(state, 1));
  size_t length = 0;
  const char* key = lua_tolstring(state, 2, &length);
  if (key != nullptr && length == 1 && key[0] == 'x') {
    lua_pushinteger(state, s->x);
  } else if (key != nullptr && length == 1 && key[0] == 'y') {
    lua_pushinteger(state, s->y);
  } else if (key != nullptr && length == 5 && std::memcmp(key, "angle", 5) == 0) {
    lua_pushnumber(state, s->angle);
  } else {
    lua_pushnil(state);
  }
  return 1;
}

int32_t to_int32(lua_State* state, int index) {
  int integer = 0;
  const lua_Integer value = lua_tointegerx(state, index, &integer);
  return integer != 0 ? static_cast<int32_t>(value)
                      : static_cast<int32_t>(lua_tonumber(state, index));
}

int newindex_sprite(lua_State* state) {
  auto* s = static_cast<sprite*>(lua_touserdata(state, 1));
  size_t length = 0;
  const char* key = lua_tolstring(state, 2, &length);
  if (key != nullptr && length == 1 && key[0] == 'x') {
    s->x = to_int32(state, 3);
  } else if (key != nullptr && length == 1 && key[0] == 'y') {
    s->y = to_int32(state, 3);
  } else if (key != nullptr && length == 5 && std::memcmp(key, "angle", 5) == 0) {
    s->angle = lua_tonumber(state, 3);
  }
  return 0;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// The sprite decoded into a texture the way lunette's pixmap does it (an RGBA32 surface, blending
// taken over from the surface).
SDL_Texture* load(SDL_Renderer* renderer, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  avifDecoder* decoder = avifDecoderCreate();
  if (avifDecoderSetIOMemory(decoder, bytes.data(), bytes.size()) != AVIF_RESULT_OK ||
      avifDecoderParse(decoder) != AVIF_RESULT_OK ||
      avifDecoderNextImage(decoder) != AVIF_RESULT_OK) {
    fail("cannot decode " + path);
  }
  const avifImage* image = decoder->image;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image->width),
                                     static_cast<int>(image->height), 0, SDL_PIXELFORMAT_RGBA32);
  avifRGBImage rgb{};
  rgb.width = image->width;
  rgb.height = image->height;
  rgb.depth = 8;
  rgb.format = AVIF_RGB_FORMAT_RGBA;
  rgb.pixels = static_cast<uint8_t*>(surface->pixels);
  rgb.rowBytes = static_cast<uint32_t>(surface->pitch);
  if (avifImageYUVToRGB(image, &rgb) != AVIF_RESULT_OK) {
    fail("cannot convert " + path);
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  avifDecoderDestroy(decoder);
  if (texture == nullptr) {
    fail(std::string("SDL_CreateTextureFromSurface: ") + SDL_GetError());
  }
  return texture;
}
} // namespace

int main(int argc, char** argv) {
  const bench::options o = bench::parse(argc, argv);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fail(std::string("SDL_Init: ") + SDL_GetError());
  }
  SDL_Window* window = SDL_CreateWindow("floor sprites", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 800, 600, SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    fail(std::string("SDL_CreateWindow: ") + SDL_GetError());
  }
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) {
    fail(std::string("SDL_CreateRenderer: ") + SDL_GetError());
  }
  SDL_Texture* texture = load(renderer, o.directory + "/sprite.avif");
  int width = 0;
  int height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);

  lua_State* state = bench::new_lua();
  lua_pushlightuserdata(state, nullptr);
  lua_newtable(state);
  lua_pushcfunction(state, index_sprite);
  lua_setfield(state, -2, "__index");
  lua_pushcfunction(state, newindex_sprite);
  lua_setfield(state, -2, "__newindex");
  lua_setmetatable(state, -2);
  lua_pop(state, 1);
  bench::run_file(state, o.directory + "/mover.lua");

  std::vector<sprite> sprites(static_cast<size_t>(o.n));
  std::vector<int> closures(static_cast<size_t>(o.n));
  for (long i = 0; i < o.n; ++i) {
    lua_getglobal(state, "place");
    lua_pushinteger(state, i + 1);
    lua_call(state, 1, 3);
    sprites[i].x = to_int32(state, -3);
    sprites[i].y = to_int32(state, -2);
    lua_getglobal(state, "mover");
    lua_pushvalue(state, -2);
    lua_call(state, 1, 1);
    closures[i] = luaL_ref(state, LUA_REGISTRYINDEX);
    lua_pop(state, 3);
  }

  bench::measure("floor", o, state, renderer, [&] {
    bench::passes p;
    bench::stopwatch clock;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    clock.start();
    for (size_t i = 0; i < sprites.size(); ++i) {
      lua_rawgeti(state, LUA_REGISTRYINDEX, closures[i]);
      lua_pushlightuserdata(state, &sprites[i]);
      lua_call(state, 1, 0);
    }
    p.update_ns = clock.lap();
    SDL_RenderClear(renderer);
    clock.start();
    // Flushed every 128 sprites, as lunette's draw pass does: the driver's share of the pass is
    // then the same on both sides.
    for (size_t i = 0; i < sprites.size(); ++i) {
      const sprite& s = sprites[i];
      const SDL_Rect destination{s.x, s.y, width, height};
      SDL_RenderCopyEx(renderer, texture, nullptr, &destination, s.angle, nullptr, SDL_FLIP_NONE);
      if (o.flush && (i + 1) % 128 == 0) {
        SDL_RenderFlush(renderer);
      }
    }
    p.draw_ns = clock.lap();
    SDL_RenderPresent(renderer);
    p.present_ns = clock.lap();
    return p;
  });

  lua_close(state);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
