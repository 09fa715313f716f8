/*
 * Loads AVIF fixtures through a pixmappool, draws them on a renderer and compares the pixels read
 * back with expected colours; loads that must fail are checked by their exact message. The images
 * struct fills a file tree, mounts it and clears the target, so a test starts from a black
 * picture. A drawing test then keeps one order: get a pixmap, draw it, call read_back, sample.
 * Position and rotation are told from corners_64x32, whose 32x16 quadrants are red and green over
 * blue and white.
 */
#include "graphics/pixmap.hpp"
#include "resources/pixmappool.hpp"
#include "sdl.hpp"
#include "support.hpp"
#include "tree.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {
// The image fixtures under images/ of a mounted tree, with the platform and a pool on top.
struct images {
  tree files;
  platform sdl;
  // Built from the renderer, so it has to be declared after sdl. Members are destroyed in reverse,
  // so the pool also goes before the platform it draws with.
  pixmappool pool{sdl.renderer()};

  images() {
    for (const char* name :
         {"corners_64x32.avif", "white_32x32.avif", "half_transparent_32x32.avif", "pixel_1x1.avif",
          "sequence_16x16.avif", "png_named.avif", "random.avif", "empty.avif", "truncated.avif",
          "corrupt_payload.avif", "oversized.avif", "wide_20000x16.avif",
          "many_pixels_5000x5000.avif", "grid_2x2.avif", "grid_289_cells.avif"}) {
      // The name in the tree matches the one on disk, and the same name comes back in the error
      // messages the tests compare.
      files.fixture(std::string("images/") + name, std::string(LUNETTE_FIXTURES "/images/") + name);
    }
    files.mount();
    // Gives the tests their black background: samples outside an image expect black.
    sdl.clear();
  }

  // Gets quietly: the cache lines are checked by their own tests.
  std::shared_ptr<pixmap> get(const std::string& name) {
    // Lives until the return value has been made, so what the load prints is swallowed even when
    // the load throws.
    const stdout_capture quiet;
    return pool.get(name);
  }
};

struct sample {
  int x, y;
  colour expected;
};

// Takes its colours from the last read_back, so that call must come first. With the default
// tolerance of 0 a sample has to match exactly, and a failed sample does not stop the ones after
// it.
void expect_samples(const platform& sdl, std::initializer_list<sample> samples, int tolerance = 0) {
  for (const auto& s : samples) {
    EXPECT_TRUE(sdl.at(s.x, s.y, s.expected, tolerance));
  }
}
} // namespace

// The limits are told apart by numbers that break one rule at a time. 20000x16 is only 320000
// pixels but has a side over 8192, while 5000x5000 has sides that fit but makes 25000000 pixels,
// over 16777216. The texts are compared whole, so a change of wording in the loader has to be made
// here too.
TEST(pixmappool, bad_files_fail_naming_the_file) {
  const struct {
    std::string name;
    std::string listing; // what the failed open shows of the tree's root
    std::string message;
  } cases[] = {
      {"images/none.avif", "images\n",
       "[PHYSFS_openRead] error while opening file: images/none.avif, error: not found"},
      {"none.avif", "images\n",
       "[PHYSFS_openRead] error while opening file: none.avif, error: not found"},
      {"images/png_named.avif", "",
       "[avifDecoderParse] error while parsing AVIF: images/png_named.avif, error: BMFF parsing "
       "failed"},
      {"images/random.avif", "",
       "[avifDecoderParse] error while parsing AVIF: images/random.avif, error: BMFF parsing "
       "failed"},
      {"images/empty.avif", "",
       "[avifDecoderParse] error while parsing AVIF: images/empty.avif, error: Invalid ftyp"},
      {"images/truncated.avif", "",
       "[avifDecoderParse] error while parsing AVIF: images/truncated.avif, error: Truncated data"},
      {"images/corrupt_payload.avif", "",
       "[avifDecoderNextImage] error while decoding AVIF: images/corrupt_payload.avif, error: "
       "Decoding of color planes failed"},
      // Refused before any pixel memory is taken, and said so: more pixels than one image may
      // have, a side longer than a texture may have (though few pixels), more pixels though
      // each side would fit, and more AV1-coded cells than the engine opens decoders for.
      {"images/oversized.avif", "",
       "[avifDecoderParse] image larger than the engine takes: images/oversized.avif, error: "
       "40000x40000 is more than 16777216 pixels"},
      {"images/wide_20000x16.avif", "",
       "[avifDecoderParse] image larger than the engine takes: images/wide_20000x16.avif, error: "
       "20000x16 is more than 8192x8192"},
      {"images/many_pixels_5000x5000.avif", "",
       "[avifDecoderParse] image larger than the engine takes: images/many_pixels_5000x5000.avif, "
       "error: 5000x5000 is more than 16777216 pixels"},
      {"images/grid_289_cells.avif", "",
       "[avifDecoderParse] image of more parts than the engine takes: images/grid_289_cells.avif, "
       "error: 289 coded images is more than 256"},
  };
  // One pool serves the whole table, so a failed load must leave it fit for the next name.
  images i;
  for (const auto& c : cases) {
    stdout_capture out;
    // Asks the pool directly, not through images::get, whose own capture would swallow the lines
    // compared below.
    const std::string message = message_of([&] { i.pool.get(c.name); });
    // An equality, not a search: a file that opens but does not decode must print the miss line
    // and nothing more. Only the two names that cannot be opened add the listing, here the single
    // directory images.
    EXPECT_EQ(out.take(), "[pixmappool] cache miss: " + c.name + "\n" + c.listing) << c.name;
    EXPECT_EQ(message, c.message);
  }
}

// Sizes come from the loaded pixmap without drawing. For grid_2x2 the size expected is that of the
// whole picture, 128x128, not of one of its parts.
TEST(pixmap, dimensions_are_the_image_size) {
  const struct {
    const char* name;
    int width, height;
  } cases[] = {
      {"images/corners_64x32.avif", 64, 32},          {"images/pixel_1x1.avif", 1, 1},
      {"images/half_transparent_32x32.avif", 32, 32}, {"images/grid_2x2.avif", 128, 128},
      {"images/sequence_16x16.avif", 16, 16},
  };
  images i;
  for (const auto& c : cases) {
    const auto p = i.get(c.name);
    EXPECT_EQ(p->dimensions().width(), c.width) << c.name;
    EXPECT_EQ(p->dimensions().height(), c.height) << c.name;
  }
}

TEST(pixmap, draws_unscaled_at_position_clipped_by_the_target) {
  images i;
  // The first ten columns fall off the left edge, so image column 10 lands at x 0 and column 63 at
  // x 53. The samples sit on both sides of a border, such as 21 and 22 or 36 and 37, so a shift by
  // one pixel fails.
  i.get("images/corners_64x32.avif")->draw(-10, 5, 0, 255);
  i.sdl.read_back();
  // The image covers x -10..53, y 5..36; quadrants split at x 22 and y 21.
  expect_samples(i.sdl, {
                            {0, 5, red},
                            {21, 5, red},
                            {22, 5, green},
                            {53, 5, green},
                            {21, 20, red},
                            {0, 21, blue},
                            {21, 36, blue},
                            {22, 21, white},
                            {53, 36, white},
                            {0, 4, black},
                            {53, 4, black},
                            {54, 5, black},
                            {54, 36, black},
                            {0, 37, black},
                            {53, 37, black},
                            {127, 95, black},
                        });
}

TEST(pixmap, alpha_is_per_draw_on_a_shared_texture) {
  images i;
  // Four entities showing the same file in one frame, each with its own opacity.
  const auto first = i.get("images/white_32x32.avif");
  const auto shared = i.get("images/white_32x32.avif");
  // Compares pointers: both requests must give the same pixmap, or the draws below would not show
  // that opacity stays apart on one shared object.
  ASSERT_EQ(first, shared);
  shared->draw(0, 0, 0, 255);
  shared->draw(40, 0, 0, 64);
  shared->draw(80, 0, 0, 0);
  // Full opacity again after a draw at 0: an alpha left over from the draw before would make this
  // square vanish.
  shared->draw(40, 48, 0, 255);
  i.sdl.read_back();
  // White at alpha 64 over black gives 255 * 64 / 255 = 64 a channel; the slack of 2 leaves room
  // for rounding in the blend.
  const int tolerance = 2;
  expect_samples(i.sdl,
                 {
                     {0, 0, white},
                     {31, 31, white},
                     {40, 0, {64, 64, 64}},
                     {71, 31, {64, 64, 64}},
                     {80, 0, black},
                     {111, 31, black},
                     {40, 48, white},
                     {71, 79, white},
                 },
                 tolerance);
}

// The expected colours are worked out from the quadrants. At 90 degrees the bottom left corner,
// blue, moves to the top left and the top left one, red, to the top right. Angles of -90 and 270
// must give the same picture.
TEST(pixmap, angle_turns_clockwise_about_the_centre) {
  // corners_64x32 drawn with its top-left at (32, 32): centre (64, 48). A quarter turn makes it
  // 32 wide and 64 high around the same centre: x 48..79, y 16..79, quadrants 16x32.
  const struct {
    double angle;
    colour top_left, top_right, bottom_left, bottom_right;
  } turned[] = {
      {90, blue, red, white, green},
      {-90, green, white, red, blue},
      {270, green, white, red, blue},
  };
  for (const auto& c : turned) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle);
    // A new platform for each angle, so pixels of the turn before cannot satisfy or spoil the
    // samples.
    images i;
    i.get("images/corners_64x32.avif")->draw(32, 32, c.angle, 255);
    i.sdl.read_back();
    expect_samples(i.sdl, {
                              {48, 16, c.top_left},
                              {56, 32, c.top_left},
                              {79, 16, c.top_right},
                              {72, 32, c.top_right},
                              {48, 79, c.bottom_left},
                              {56, 64, c.bottom_left},
                              {79, 79, c.bottom_right},
                              {72, 64, c.bottom_right},
                              // Where the unturned image would be, and just outside the turned one.
                              {35, 35, black},
                              {92, 60, black},
                              {47, 48, black},
                              {80, 48, black},
                              {64, 15, black},
                              {64, 80, black},
                          });
  }
  // Half a turn keeps the outline and swaps opposite quadrants.
  images i;
  // The outline stays x 32..95, y 32..63, so the red corner from (32, 32) must show at (95, 63).
  // The samples at x 31 and 96 lie just outside it.
  i.get("images/corners_64x32.avif")->draw(32, 32, 180, 255);
  i.sdl.read_back();
  expect_samples(i.sdl, {
                            {32, 32, white},
                            {95, 32, blue},
                            {32, 63, green},
                            {95, 63, red},
                            {31, 48, black},
                            {96, 48, black},
                        });
}

TEST(pixmap, transparent_pixels_show_what_is_behind) {
  images i;
  const colour background{40, 80, 200};
  // Replaces the black left by the constructor, and has to come before the draw. On black, a
  // transparent half could not be told from one drawn as black.
  i.sdl.clear(background);
  // The image covers 10..41 both ways: its opaque half is x 10..25 and its transparent half x
  // 26..41.
  i.get("images/half_transparent_32x32.avif")->draw(10, 10, 0, 255);
  i.sdl.read_back();
  expect_samples(i.sdl, {
                            {10, 10, red},
                            {25, 41, red},
                            {26, 10, background},
                            {41, 41, background},
                            {9, 10, background},
                        });
}

TEST(pixmap, sequence_shows_its_first_frame) {
  images i;
  // The frame covers 0..15 both ways, so (16, 16) is the first point past its corner and stays
  // black.
  i.get("images/sequence_16x16.avif")->draw(0, 0, 0, 255);
  i.sdl.read_back();
  expect_samples(i.sdl, {{0, 0, red}, {15, 15, red}, {16, 16, black}});
}

TEST(pixmap, later_draws_cover_earlier_ones) {
  images i;
  i.get("images/corners_64x32.avif")->draw(0, 0, 0, 255);
  i.get("images/pixel_1x1.avif")->draw(5, 5, 0, 255);
  // Covers x 16..47, y 8..39. Without it (20, 10) would be red and (40, 10) green, while (50, 20)
  // is white from the image below, as the square ends at x 47.
  i.get("images/white_32x32.avif")->draw(16, 8, 0, 255);
  // Repeats the pair at another place, clear of the first drawing: (100, 80) is image pixel (40,
  // 20), in the white quadrant.
  i.get("images/corners_64x32.avif")->draw(60, 60, 0, 255);
  i.get("images/pixel_1x1.avif")->draw(61, 61, 0, 255);
  i.sdl.read_back();
  expect_samples(i.sdl, {
                            {5, 5, green},
                            {4, 5, red},
                            {20, 10, white},
                            {40, 10, white},
                            {15, 8, red},
                            {50, 20, white},
                            {50, 5, green},
                            {61, 61, green},
                            {60, 60, red},
                            {100, 80, white},
                        });
}

TEST(pixmap, renderer_without_a_texture_limit_is_held_to_the_engine_limits) {
  // The software renderer reports a largest texture of 0 x 0.
  const scoped_env driver("SDL_RENDER_DRIVER", "software");
  images i;
  SDL_RendererInfo info{};
  // These checks stop the test unless the renderer really is the one without a limit; with another
  // one the rest would pass without showing anything about that case.
  ASSERT_EQ(SDL_GetRendererInfo(*i.sdl.renderer(), &info), 0);
  ASSERT_STREQ(info.name, "software");
  ASSERT_EQ(info.max_texture_width, 0);
  // A limit of 0 taken literally would refuse even this small image, so its loading shows that 0
  // is not used as a size.
  EXPECT_EQ(i.get("images/corners_64x32.avif")->dimensions().width(), 64);
  const std::string message = message_of([&] { i.get("images/many_pixels_5000x5000.avif"); });
  EXPECT_EQ(message, "[avifDecoderParse] image larger than the engine takes: "
                     "images/many_pixels_5000x5000.avif, error: 5000x5000 is more than 16777216 "
                     "pixels");
  // A side the renderer would take, but that it would rotate into gigabytes.
  EXPECT_EQ(message_of([&] { i.get("images/wide_20000x16.avif"); }),
            "[avifDecoderParse] image larger than the engine takes: images/wide_20000x16.avif, "
            "error: 20000x16 is more than 8192x8192");
}
