// The engine's texture: copies far larger than the window drawn as SDL draws them whole, on the
// software renderer (which cuts them) and the offscreen one (which does not need to), and source
// rectangles reaching past the texture.
#include "graphics/texture.hpp"
#include "sdl.hpp"

#include <SDL.h>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {
using surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// 16 x 16 pixels, each of its own colour, so that any pixel shown in the wrong place shows.
surface pattern() {
  surface pixels(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32),
                 SDL_FreeSurface);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const SDL_Rect one{x, y, 1, 1};
      SDL_FillRect(pixels.get(), &one,
                   SDL_MapRGBA(pixels->format, Uint8(x * 16 + 8), Uint8(y * 16 + 8),
                               Uint8((x ^ y) * 16), x == 15 && y == 0 ? 128 : 255));
    }
  }
  return pixels;
}

std::vector<uint32_t> frame(platform& sdl) {
  std::vector<uint32_t> all(size_t(platform::width) * platform::height);
  SDL_RenderReadPixels(*sdl.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, all.data(),
                       platform::width * 4);
  return all;
}

struct copy {
  const char* name;
  std::optional<SDL_Rect> source;
  SDL_FRect destination;
  double angle;
  // Of the window's 12,288 pixels, how many may differ: where the destination is not a power of
  // two times the source, a cut's own stretch steps slightly off the whole one's, and the edge
  // between two source pixels moves by a pixel here and there.
  int differing;
};

// Destinations of 1.5 to 4 megapixels over the 128 x 96 window, most reaching past it: small
// enough for SDL to draw whole, large enough for the engine to cut on the software renderer.
const copy copies[] = {
    {"scale 128, unturned, centred", std::nullopt, {-960, -976, 2048, 2048}, 0, 0},
    {"scale 128, unturned, a corner showing", std::nullopt, {-1990, -2000, 2048, 2048}, 360, 0},
    {"scale 128, turned 30", std::nullopt, {-960, -976, 2048, 2048}, 30, 0},
    {"scale 64, turned 45, off centre", std::nullopt, {-300, -700, 1024, 1024}, 45, 0},
    {"scale 128, turned a quarter", std::nullopt, {-960, -976, 2048, 2048}, 90, 0},
    {"scale 128, turned -170", std::nullopt, {-900, -1100, 2048, 2048}, -170, 0},
    {"fractional destination, turned 12", std::nullopt, {-960.5F, -976.25F, 2048, 2048}, 12, 0},
    {"one pixel over all of it, turned 5", SDL_Rect{3, 4, 1, 1}, {-800, -800, 1600, 1600}, 5, 0},
    {"a part, scale 256, turned 60", SDL_Rect{4, 2, 8, 8}, {-900, -950, 2048, 2048}, 60, 0},
    {"nothing of it in the window", std::nullopt, {500, 500, 2048, 2048}, 10, 0},
    {"scale 100, turned 20", std::nullopt, {-700, -800, 1600, 1600}, 20, 250},
    {"stretched unevenly, turned 200", std::nullopt, {-1500, -40, 4096, 600}, 200, 250},
};

class texture_drawing : public testing::TestWithParam<const char*> {};

// Every one of `copies` drawn by the engine against SDL's whole copy, on the renderer as it is.
void expect_copies_as_whole(platform& sdl) {
  const surface pixels = pattern();
  const texture engine(sdl.renderer(), *pixels, "pattern");
  const std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> whole(
      SDL_CreateTextureFromSurface(*sdl.renderer(), pixels.get()), SDL_DestroyTexture);
  SDL_SetTextureBlendMode(whole.get(), SDL_BLENDMODE_BLEND);
  const tint colour{255, 200, 100, 220};
  SDL_SetTextureColorMod(whole.get(), colour.red, colour.green, colour.blue);
  SDL_SetTextureAlphaMod(whole.get(), colour.alpha);
  for (const auto& [name, source, destination, angle, most] : copies) {
    sdl.clear({10, 20, 30});
    engine.draw(source ? &*source : nullptr, destination, angle, colour);
    const std::vector<uint32_t> drawn = frame(sdl);
    sdl.clear({10, 20, 30});
    SDL_RenderCopyExF(*sdl.renderer(), whole.get(), source ? &*source : nullptr, &destination,
                      angle, nullptr, SDL_FLIP_NONE);
    const std::vector<uint32_t> expected = frame(sdl);
    int differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
      differing += drawn[i] != expected[i] ? 1 : 0;
    }
    EXPECT_LE(differing, most) << name;
  }
}

// A blank copy too large to stretch whole covers the window.
void expect_huge_copy_drawn(platform& sdl) {
  const std::unique_ptr<texture> blank = texture::blank(sdl.renderer());
  // 131,072 pixels a side: SDL's software stretch refuses sides over 65,535, and the whole
  // would be 64 GiB.
  for (const double angle : {0.0, 30.0}) {
    sdl.clear();
    blank->draw(nullptr, {-65000, -65000, 131072, 131072}, angle, tint{255, 0, 0, 255});
    sdl.read_back();
    EXPECT_TRUE(sdl.at(0, 0, red)) << angle;
    EXPECT_TRUE(sdl.at(127, 95, red)) << angle;
  }
}

TEST_P(texture_drawing, huge_copies_show_the_pixels_a_whole_copy_shows) {
  const scoped_env driver("SDL_RENDER_DRIVER", GetParam());
  platform sdl;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(*sdl.renderer(), &info);
  ASSERT_STREQ(info.name, GetParam());
  expect_copies_as_whole(sdl);
}

TEST_P(texture_drawing, copies_too_large_to_stretch_whole_are_drawn) {
  const scoped_env driver("SDL_RENDER_DRIVER", GetParam());
  platform sdl;
  expect_huge_copy_drawn(sdl);
}

TEST_P(texture_drawing, source_past_the_texture_keeps_its_share_of_the_destination) {
  const scoped_env driver("SDL_RENDER_DRIVER", GetParam());
  platform sdl;
  const surface pixels = pattern();
  const texture engine(sdl.renderer(), *pixels, "pattern");
  // Columns 8 to 23 of a 16-pixel texture, doubled: only its left half exists.
  const SDL_Rect source{8, 0, 16, 16};
  const auto shows = [&](int x, int y, int column, int row) {
    return sdl.at(x, y, {column * 16 + 8, row * 16 + 8, (column ^ row) * 16});
  };

  sdl.clear();
  engine.draw(&source, {20, 20, 32, 32}, 0, tint{});
  sdl.read_back();
  EXPECT_TRUE(shows(20, 20, 8, 0));
  EXPECT_TRUE(shows(33, 51, 14, 15));
  EXPECT_TRUE(shows(35, 40, 15, 10));
  EXPECT_TRUE(sdl.at(36, 40, black));
  EXPECT_TRUE(sdl.at(51, 20, black));

  // Turned a quarter about the whole destination's centre (36, 36): the half drawn lies above it.
  sdl.clear();
  engine.draw(&source, {20, 20, 32, 32}, 90, tint{});
  sdl.read_back();
  EXPECT_TRUE(shows(51, 20, 8, 0));
  EXPECT_TRUE(shows(20, 35, 15, 15));
  EXPECT_TRUE(sdl.at(36, 37, black));
  EXPECT_TRUE(sdl.at(20, 51, black));

  // A source wholly outside draws nothing.
  const SDL_Rect outside{16, 0, 4, 4};
  sdl.clear();
  engine.draw(&outside, {0, 0, 128, 96}, 0, tint{});
  sdl.read_back();
  EXPECT_TRUE(sdl.at(64, 48, black));
}

TEST_P(texture_drawing, replaced_pixels_show_alone_at_their_own_size) {
  const scoped_env driver("SDL_RENDER_DRIVER", GetParam());
  platform sdl;
  const surface first = pattern();
  texture shown(sdl.renderer(), *first, "pattern");
  const auto filled = [](int w, int h, Uint32 format, SDL_Color c) {
    surface pixels(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), SDL_FreeSurface);
    SDL_FillRect(pixels.get(), nullptr, SDL_MapRGBA(pixels->format, c.r, c.g, c.b, c.a));
    return pixels;
  };
  const struct {
    int w, h;
    Uint32 format;
    colour c;
  } steps[] = {
      {40, 30, SDL_PIXELFORMAT_ARGB8888, red},   // larger: a new texture
      {20, 10, SDL_PIXELFORMAT_ARGB8888, green}, // smaller: written into one held
      {36, 30, SDL_PIXELFORMAT_RGBA32, blue},    // converted, into the red one
      {37, 29, SDL_PIXELFORMAT_ARGB8888, white}, // within the room a larger one was made with
      {100, 90, SDL_PIXELFORMAT_ARGB8888, red},
      {3, 2, SDL_PIXELFORMAT_ARGB8888, green}, // far less than the room: a new one
  };
  for (const auto& [w, h, format, c] : steps) {
    const surface pixels = filled(w, h, format, {Uint8(c.r), Uint8(c.g), Uint8(c.b), 255});
    shown.replace(*pixels, "step");
    EXPECT_EQ(shown.dimensions().width(), w);
    EXPECT_EQ(shown.dimensions().height(), h);
    sdl.clear();
    shown.draw(nullptr, {5, 5, float(w), float(h)}, 0, tint{});
    sdl.read_back();
    EXPECT_TRUE(sdl.at(5, 5, c)) << w << "x" << h;
    EXPECT_TRUE(sdl.at(4 + w, 4 + h, c)) << w << "x" << h;
    EXPECT_TRUE(sdl.at(5 + w, 5, black)) << w << "x" << h;
    EXPECT_TRUE(sdl.at(5, 5 + h, black)) << w << "x" << h;
  }
  // Tinted, then replaced into the texture that had no tint: the tint holds.
  shown.draw(nullptr, {0, 0, 3, 2}, 0, tint{255, 0, 255, 255});
  const surface pixels = filled(3, 2, SDL_PIXELFORMAT_ARGB8888, {255, 255, 255, 255});
  shown.replace(*pixels, "step");
  sdl.clear();
  shown.draw(nullptr, {0, 0, 3, 2}, 0, tint{255, 0, 255, 255});
  sdl.read_back();
  EXPECT_TRUE(sdl.at(1, 1, {255, 0, 255}));
}

TEST_P(texture_drawing, under_a_logical_size_huge_copies_are_cut_too) {
  const scoped_env driver("SDL_RENDER_DRIVER", GetParam());
  platform sdl;
  // Twice 64 x 48: the same copies cover the smaller view, and are cut as before.
  SDL_RenderSetLogicalSize(*sdl.renderer(), platform::width / 2, platform::height / 2);
  expect_huge_copy_drawn(sdl);
  expect_copies_as_whole(sdl);
}

// SDL's software renderer crashed on a copy turned by an angle that is no number; a GL one drew
// nothing. Both draws now draw nothing, whole or in part, small or huge.
TEST_P(texture_drawing, an_angle_that_is_no_finite_number_draws_nothing) {
  const scoped_env driver("SDL_RENDER_DRIVER", GetParam());
  platform sdl;
  const std::unique_ptr<texture> blank = texture::blank(sdl.renderer());
  const double inf = std::numeric_limits<double>::infinity();
  for (const double angle : {std::nan(""), inf, -inf}) {
    sdl.clear();
    blank->draw(10, 10, angle, 255);
    blank->draw(nullptr, {0, 0, 128, 96}, angle, tint{255, 0, 0, 255});
    blank->draw(nullptr, {-65000, -65000, 131072, 131072}, angle, tint{255, 0, 0, 255});
    sdl.read_back();
    EXPECT_TRUE(sdl.at(10, 10, black)) << angle;
    EXPECT_TRUE(sdl.at(64, 48, black)) << angle;
  }
}

TEST_P(texture_drawing, empty_and_far_off_copies_draw_nothing) {
  const scoped_env driver("SDL_RENDER_DRIVER", GetParam());
  platform sdl;
  const std::unique_ptr<texture> blank = texture::blank(sdl.renderer());
  struct far_copy {
    const char* name;
    SDL_FRect destination;
    double angle;
  };
  // SDL's software renderer asked for hundreds of terabytes for the first, turned into its
  // bounding box, and crashed on the second, near the end of the int range.
  const far_copy far_copies[] = {
      {"no width, very tall, turned", {-2.7e7F, -5.8e7F, 0, 6.7e7F}, -2.06},
      {"small, at the int range's corner", {2147483000.0F, -2147483000.0F, 64, 48}, 1e300},
      {"small, far left, turned", {-1e9F, 10, 64, 48}, 30},
      {"no number", {NAN, 0, 64, 48}, 30},
  };
  for (const auto& [name, destination, angle] : far_copies) {
    sdl.clear();
    blank->draw(nullptr, destination, angle, tint{255, 0, 0, 255});
    sdl.read_back();
    EXPECT_TRUE(sdl.at(64, 48, black)) << name;
  }
  // The plain draw, at an entity's integer position.
  for (const auto& [x, y] : {std::pair{INT32_MAX - 10, INT32_MIN + 10}, std::pair{INT32_MIN, 0}}) {
    sdl.clear();
    blank->draw(x, y, 1e300, 255);
    sdl.read_back();
    EXPECT_TRUE(sdl.at(0, 0, black)) << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(renderers, texture_drawing, testing::Values("software", "opengl"));

// 32 x 32 of one colour: a quarter of the room a replaced texture is given, so that the next
// replace fits in it.
surface solid(Uint8 r, Uint8 g, Uint8 b) {
  surface pixels(SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32),
                 SDL_FreeSurface);
  SDL_FillRect(pixels.get(), nullptr, SDL_MapRGBA(pixels->format, r, g, b, 255));
  return pixels;
}

TEST(texture_batching, held_quads_are_drawn_before_their_texture_changes_or_goes) {
  platform sdl;
  ASSERT_TRUE(sdl.renderer()->quads().on());
  const surface red_pixels = solid(255, 0, 0);
  const surface green_pixels = solid(0, 255, 0);
  const surface blue_pixels = solid(0, 0, 255);
  sdl.clear();
  // Once replace has made two SDL textures of its own, each writes into the one not shown: the
  // second after the draw writes into the one it showed, still held.
  texture shown(sdl.renderer(), *red_pixels, "text");
  shown.replace(*red_pixels, "text");
  shown.replace(*red_pixels, "text");
  shown.draw(nullptr, {0, 0, 16, 16}, 0, tint{});
  shown.replace(*green_pixels, "text");
  shown.replace(*blue_pixels, "text");
  shown.draw(nullptr, {32, 0, 16, 16}, 0, tint{});
  // Destroyed while held.
  auto gone = std::make_unique<texture>(sdl.renderer(), *red_pixels, "gone");
  gone->draw(0, 40, 0, 255);
  gone.reset();
  sdl.read_back();
  EXPECT_TRUE(sdl.at(8, 8, red));
  EXPECT_TRUE(sdl.at(40, 8, blue));
  EXPECT_TRUE(sdl.at(8, 48, red));
}
} // namespace
