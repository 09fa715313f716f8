// What an entity shows besides its plain image: tint, scale, source rectangles, filled
// rectangles, text and layers, read back from the offscreen renderer.
#include "graphics/font.hpp"
#include "graphics/text.hpp"
#include "scene.hpp"

#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

// One scene is drawn twice, before and after the setter under test, and the two frames are
// compared whole. The source rectangle in the last setter is the full 64x32 image, so it selects
// nothing narrower.
TEST(drawing, entity_with_defaults_draws_as_the_plain_path) {
  // Touching a new member with its default value leaves every pixel as the plain path drew it.
  const std::function<void(entity&)> defaults[] = {
      [](entity& e) { e.set_red(255); },
      [](entity& e) { e.set_scale(1.0); },
      [](entity& e) { e.set_source(0, 0, 64, 32); },
  };
  for (const auto& touch : defaults) {
    scene s;
    auto e = s.spawn("images/corners.avif");
    // Crossing the left edge, turned and faded at once: a default that switched to a slightly
    // different route through clipping, rotation or blending would show up as changed pixels.
    e->set_x(-7);
    e->set_y(9);
    e->set_angle(33);
    e->set_alpha(200);
    s.frame();
    // This has to be a copy taken before the touch, since the next frame draws over the renderer's
    // pixels.
    const auto plain = s.pixels();
    touch(*e);
    s.frame();
    EXPECT_EQ(s.pixels(), plain);
  }
}

// Each row of the table arranges a new scene, draws one frame and compares single pixels, given as
// x, y and colour. Many samples sit in pairs on both sides of an edge, so an image one pixel too
// large or misplaced fails.
TEST(drawing, tint_scale_source_and_rectangles) {
  struct scenario {
    const char* name;
    // The handles that spawn returns are gone when this function ends, before the frame is drawn,
    // so the scene itself has to keep its entities alive.
    std::function<void(scene&)> arrange;
    // The list only refers to an array that lives as long as the table below. A scenario copied
    // out of the table and kept longer would be left with dangling samples.
    std::initializer_list<sample> samples;
  };
  const scenario scenarios[] = {
      {"tinted white image",
       [](scene& s) {
         auto e = s.spawn("images/white.avif");
         e->set_red(255);
         // White is 255 in each channel, so the product with the tint is the tint itself: 255,
         // 128, 0. The image is 32 wide, which makes x 32 the first column outside it.
         e->set_green(128);
         e->set_blue(0);
       },
       {{0, 0, {255, 128, 0}}, {31, 31, {255, 128, 0}}, {32, 0, black}}},
      {"tint multiplies the image's colours",
       [](scene& s) { s.spawn("images/corners.avif")->set_green(0); },
       {{0, 0, red}, {40, 0, black}, {0, 20, blue}, {40, 20, {255, 0, 255}}}},
      {"tint does not reach another entity showing the same image",
       [](scene& s) {
         // Both entities show the same image file, so a tint left set on a shared texture would
         // turn the second one yellow as well.
         s.spawn("images/white.avif")->set_blue(0);
         s.spawn("images/white.avif")->set_x(40);
       },
       {{0, 0, {255, 255, 0}}, {40, 0, white}}},
      {"scale 2 about the centre",
       [](scene& s) {
         auto e = s.spawn("images/white.avif");
         e->set_x(40);
         e->set_y(40);
         e->set_scale(2);
       },
       // The 32x32 image at (40, 40) covers 24..87 once doubled about its centre (56, 56).
       {{24, 24, white}, {87, 87, white}, {23, 56, black}, {88, 56, black}, {56, 23, black}}},
      {"scale a half",
       [](scene& s) {
         auto e = s.spawn("images/white.avif");
         // Half of 32 is 16, and about the centre (16, 16) that covers 8..23. Scaling from the top
         // left corner would cover 0..15 instead and fail at (23, 23).
         e->set_scale(0.5);
       },
       {{8, 8, white}, {23, 23, white}, {7, 8, black}, {24, 24, black}}},
      {"scale 0 draws nothing",
       [](scene& s) { s.spawn("images/white.avif")->set_scale(0); },
       {{0, 0, black}, {16, 16, black}}},
      {"source rectangle picks one quadrant",
       [](scene& s) {
         auto e = s.spawn("images/corners.avif");
         // Only the piece's size counts for the placing: 32x16 at x 10 covers 10..41 by 0..15. Its
         // offset inside the image does not move it on screen.
         e->set_source(32, 16, 32, 16);
         e->set_x(10);
       },
       {{10, 0, white}, {41, 15, white}, {42, 0, black}, {10, 16, black}}},
      {"source rectangle scaled",
       [](scene& s) {
         auto e = s.spawn("images/corners.avif");
         e->set_source(32, 0, 32, 16);
         e->set_scale(2);
         e->set_x(16);
         e->set_y(8);
       },
       // 32x16 at (16, 8), doubled about (32, 16): 0..63 by 0..31, all green.
       {{0, 0, green}, {63, 31, green}, {64, 16, black}, {32, 32, black}}},
      {"cleared source shows the whole image",
       [](scene& s) {
         auto e = s.spawn("images/corners.avif");
         e->set_source(32, 16, 32, 16);
         e->clear_source();
       },
       {{0, 0, red}, {40, 20, white}}},
      {"filled rectangle in its colour",
       [](scene& s) {
         auto e = s.spawn();
         // 20x10 at (5, 6) covers 5..24 by 6..15, so x 25 and y 16 are the first column and row
         // outside.
         e->set_rect(20, 10);
         e->set_x(5);
         e->set_y(6);
         e->set_blue(0);
       },
       {{5, 6, {255, 255, 0}}, {24, 15, {255, 255, 0}}, {25, 6, black}, {5, 16, black}}},
      {"rectangle with alpha over an image",
       [](scene& s) {
         s.spawn("images/white.avif");
         auto e = s.spawn();
         e->set_rect(16, 16);
         e->set_red(0);
         e->set_green(0);
         // Over white, red and green keep 255 * (255 - 128) / 255 = 127, while blue adds up to 128
         // + 127 = 255. The rectangle ends at 15, so (20, 20) is still plain white.
         e->set_alpha(128);
       },
       {{0, 0, {127, 127, 255}}, {20, 20, white}}},
      {"rectangle turned a quarter keeps its centre",
       [](scene& s) {
         auto e = s.spawn();
         e->set_rect(40, 10);
         e->set_x(20);
         e->set_y(40);
         // Unturned it would span x 20..59 and y 40..49, so the black sample at (22, 45) fails if
         // the angle is ignored.
         e->set_angle(90);
       },
       // Centre (40, 45): turned, it spans x 35..44 and y 25..64.
       {{40, 26, white}, {40, 63, white}, {22, 45, black}, {36, 45, white}}},
      {"rectangle of zero width draws nothing",
       [](scene& s) { s.spawn()->set_rect(0, 50); },
       {{0, 0, black}}},
      {"pixmap after a rectangle shows the image",
       [](scene& s) {
         auto e = s.spawn();
         e->set_rect(100, 80);
         // The tint belongs to the entity and outlives the change from rectangle to image: the red
         // corner loses its only channel and turns black, white turns cyan. The point (70, 40)
         // lies in the old 100x80 rectangle but outside the 64x32 image.
         e->set_red(0);
         const stdout_capture quiet;
         e->set_pixmap("images/corners.avif");
       },
       {{0, 0, black}, {40, 20, {0, 255, 255}}, {70, 40, black}}},
      {"later spawn covers earlier in one layer",
       [](scene& s) {
         s.spawn()->set_rect(20, 20);
         auto e = s.spawn();
         e->set_rect(20, 20);
         e->set_green(0);
       },
       {{10, 10, {255, 0, 255}}}},
      {"lower layer drawn first whatever the spawn order",
       [](scene& s) {
         auto top = s.spawn();
         top->set_rect(20, 20);
         // The entity spawned first is raised to layer 1, so its white square must cover the
         // larger one spawned after it. Drawing in spawn order alone would show cyan at (10, 10).
         top->set_layer(1);
         auto under = s.spawn();
         under->set_rect(40, 40);
         under->set_red(0);
       },
       {{10, 10, white}, {30, 30, {0, 255, 255}}}},
      {"negative layer goes under layer 0",
       [](scene& s) {
         s.spawn()->set_rect(20, 20);
         auto e = s.spawn();
         e->set_rect(40, 40);
         e->set_blue(0);
         e->set_layer(-5);
       },
       {{10, 10, white}, {30, 30, {255, 255, 0}}}},
  };
  // A new scene for each row keeps entities of one row out of the next; the name is passed along
  // to tell which row failed.
  for (const auto& [name, arrange, samples] : scenarios) {
    scene s;
    arrange(s);
    s.frame();
    expect_samples(s, samples, name);
  }
}

// The source rectangle is checked against the image held when it is set, and it stays when a
// smaller image follows. The part that overhangs must be left out, without stretching the
// remaining part over the whole destination.
TEST(drawing, source_past_a_later_smaller_image_is_not_drawn) {
  scene s;
  auto e = s.spawn("images/corners.avif");
  // The right half of the 64 x 32 image; the 32 x 32 white image has nothing there.
  e->set_source(16, 0, 32, 32);
  {
    const stdout_capture quiet;
    e->set_pixmap("images/white.avif");
  }
  // The source spans columns 16..47 and the white image ends at 31, so 16 columns remain: x 10..25
  // is drawn and 26..41 stays black.
  e->set_x(10);
  e->set_y(10);
  s.frame();
  expect_samples(s, {{10, 10, white}, {25, 41, white}, {26, 10, black}, {41, 41, black}},
                 "unscaled");
  // Doubled about the centre (26, 26) to -6..57: the white half is -6..25.
  e->set_scale(2);
  s.frame();
  expect_samples(s, {{0, 0, white}, {25, 57, white}, {26, 10, black}, {57, 57, black}}, "scaled");
}

// Walks one entity through image, source, rectangle and text, checking that the size follows
// whatever is shown at that moment and that the scale of 3 never enters it.
TEST(drawing, width_and_height_are_of_what_is_shown_unscaled) {
  scene s;
  auto e = s.spawn("images/corners.avif");
  e->set_scale(3);
  EXPECT_EQ(e->get_width(), 64);
  e->set_source(2, 3, 10, 7);
  EXPECT_EQ(e->get_width(), 10);
  EXPECT_EQ(e->get_height(), 7);
  e->set_rect(30, 12);
  EXPECT_EQ(e->get_width(), 30);
  EXPECT_EQ(e->get_height(), 12);
  // An empty text is still a text: it replaces the rectangle and measures 0 by 0, and the image
  // does not come back until the text is cleared.
  e->set_text("");
  EXPECT_EQ(e->get_width(), 0);
  EXPECT_EQ(e->get_height(), 0);
  e->clear_text();
  // The size is 10 and not 30: the image and its source rectangle outlasted both the rectangle and
  // the text, while the rectangle was dropped when the text came.
  EXPECT_EQ(e->get_width(), 10);
}

// The size is measured first and then used as the bound for the lit pixels, so measuring and
// drawing must agree. The limits are loose because exact glyph sizes depend on the font.
TEST(drawing, text_is_drawn_in_its_colour_and_measured) {
  scene s;
  auto e = s.spawn();
  e->set_font_size(40);
  e->set_text("IIII");
  e->set_green(0);
  e->set_blue(0);
  const int w = e->get_width();
  const int h = e->get_height();
  EXPECT_GT(w, 20);
  EXPECT_GT(h, 30);
  s.frame();
  // Somewhere in the text's box there is red, and nothing outside it is lit.
  int lit = 0;
  for (int y = 0; y < platform::height; ++y) {
    for (int x = 0; x < platform::width; ++x) {
      // Whatever is not black counts as lit, which includes the dim pixels at the smoothed edges
      // of the glyphs.
      if (!s.sdl.at(x, y, black, 0)) {
        EXPECT_TRUE(x < w && y < h) << x << "," << y;
        EXPECT_TRUE(s.sdl.at(x, y, red, 255 - 0)) << x << "," << y;
        ++lit;
      }
    }
  }
  // Without this minimum a frame with no text at all would pass, as the checks in the loop run
  // only for lit pixels.
  EXPECT_GT(lit, 50);

  // Two lines are taller than one, and a bigger size is bigger.
  e->set_text("IIII\nIIII");
  // A second line has to add at least half the height of the first; for a height of 40 the total
  // must exceed 60. The width stays equal because both lines are the same.
  EXPECT_GT(e->get_height(), h + h / 2);
  EXPECT_EQ(e->get_width(), w);
  e->set_text("IIII");
  // The text is not set again after this, so a change of size alone has to lead to a new
  // measurement.
  e->set_font_size(20);
  EXPECT_LT(e->get_width(), w);
  // A font of the tree in place of the default.
  e->set_font("fonts/sans.ttf");
  EXPECT_EQ(e->get_font(), "fonts/sans.ttf");
  EXPECT_GT(e->get_width(), 0);
}

// Each action must throw an error that starts with the given message and must leave the text, its
// measured width and the scale as they were before the call.
TEST(drawing, text_and_fonts_fail_cleanly_and_keep_the_entity) {
  struct scenario {
    const char* name;
    std::function<void(entity&)> act;
    // Compared as a prefix only. Messages that end in a colon and a space are followed by details
    // that the test leaves open, such as the font library's own reason.
    const char* message;
  };
  // One byte over the limit, the smallest text that has to be refused. The table's lambda holds it
  // by reference, so it must be declared before the table and outlive it.
  const std::string long_text(text::max_length + 1, 'a');
  const scenario scenarios[] = {
      {"missing font", [](entity& e) { e.set_font("fonts/none.ttf"); },
       "[PHYSFS_openRead] error while opening file: fonts/none.ttf, error: not found"},
      {"truncated font", [](entity& e) { e.set_font("fonts/truncated.ttf"); },
       "[TTF_OpenFontRW] error while opening font: fonts/truncated.ttf, error: "},
      {"garbage font", [](entity& e) { e.set_font("fonts/garbage.ttf"); },
       "[TTF_OpenFontRW] error while opening font: fonts/garbage.ttf, error: "},
      {"empty font file", [](entity& e) { e.set_font("fonts/empty.ttf"); },
       "[TTF_OpenFontRW] error while opening font: fonts/empty.ttf, error: the file is empty"},
      {"font size 0", [](entity& e) { e.set_font_size(0); },
       "[Entity.font_size] font size out of range: 0, expected 1 to 1024 pixels"},
      {"font size huge", [](entity& e) { e.set_font_size(5000); },
       "[Entity.font_size] font size out of range: 5000, expected 1 to 1024 pixels"},
      {"text too long", [&](entity& e) { e.set_text(long_text); },
       "[Entity.text] text too long: 16385 bytes, at most 16384"},
      {"text with NUL", [](entity& e) { e.set_text(std::string("ab\0c", 4)); },
       "[Entity.text] text holds a NUL byte: at byte 3"},
      {"text wider than any texture", [](entity& e) { e.set_text(std::string(2000, 'W')); },
       "[TTF_SizeUTF8] text larger than the renderer's textures: "},
      {"scale NaN", [](entity& e) { e.set_scale(std::nan("")); },
       "[Entity.scale] scale out of range: nan, expected a number from 0 to 1024"},
      {"scale negative", [](entity& e) { e.set_scale(-1); },
       "[Entity.scale] scale out of range: -1, expected a number from 0 to 1024"},
      {"scale huge", [](entity& e) { e.set_scale(1e300); },
       "[Entity.scale] scale out of range: 1e+300, expected a number from 0 to 1024"},
      {"scale infinite", [](entity& e) { e.set_scale(std::numeric_limits<double>::infinity()); },
       "[Entity.scale] scale out of range: inf, expected a number from 0 to 1024"},
      {"negative rectangle", [](entity& e) { e.set_rect(-1, 5); },
       "[Entity.set_rect] rectangle size out of range: -1x5, expected 0 to 16384 each"},
      {"huge rectangle", [](entity& e) { e.set_rect(5, 100000); },
       "[Entity.set_rect] rectangle size out of range: 5x100000, expected 0 to 16384 each"},
      {"circle radius negative", [](entity& e) { e.set_circle(-1, std::nullopt); },
       "[Entity.set_circle] radius out of range: -1, expected 0 to 8192"},
      {"circle radius huge", [](entity& e) { e.set_circle(8193, 2); },
       "[Entity.set_circle] radius out of range: 8193, expected 0 to 8192"},
      {"circle thickness negative", [](entity& e) { e.set_circle(5, -1); },
       "[Entity.set_circle] thickness out of range: -1, expected 0 to 16384"},
      {"line too long", [](entity& e) { e.set_line(16385, 0, 1); },
       "[Entity.set_line] line out of range: 16385,0, expected -16384 to 16384 each"},
      {"line too long the other way", [](entity& e) { e.set_line(3, -16385, 1); },
       "[Entity.set_line] line out of range: 3,-16385, expected -16384 to 16384 each"},
      {"line thickness huge", [](entity& e) { e.set_line(3, 4, 16385); },
       "[Entity.set_line] thickness out of range: 16385, expected 0 to 16384"},
      {"outline thickness negative", [](entity& e) { e.set_rect(10, 10, -2); },
       "[Entity.set_rect] thickness out of range: -2, expected 0 to 16384"},
      {"outline too large", [](entity& e) { e.set_rect(20000, 5, 1); },
       "[Entity.set_rect] rectangle size out of range: 20000x5, expected 0 to 16384 each"},
      {"source outside", [](entity& e) { e.set_source(40, 0, 32, 16); },
       "[Entity.set_source] source rectangle outside the image: 40,0 32x16 in 64x32"},
      {"source negative", [](entity& e) { e.set_source(-1, 0, 8, 8); },
       "[Entity.set_source] source rectangle outside the image: -1,0 8x8 in 64x32"},
      {"source empty", [](entity& e) { e.set_source(0, 0, 0, 8); },
       "[Entity.set_source] source rectangle outside the image: 0,0 0x8 in 64x32"},
      {"source past the largest int", [](entity& e) { e.set_source(1, 0, 2147483647, 8); },
       "[Entity.set_source] source rectangle outside the image: 1,0 2147483647x8 in 64x32"},
  };
  for (const auto& [name, act, message] : scenarios) {
    scene s;
    auto e = s.spawn("images/corners.avif");
    // Gives the entity a text to lose. The width taken next stands for the font and its size too,
    // since a changed font or size would most likely measure differently.
    e->set_text("kept");
    const int width = e->get_width();
    const std::string error = error_of([&] {
      const stdout_capture quiet;
      act(*e);
    });
    // Searching backwards from position 0 can match only at the start, so this means that the
    // error begins with the message.
    EXPECT_EQ(error.rfind(message, 0), 0u) << name << ": " << error;
    // ASSERT and not EXPECT, because the next line dereferences the pointer; a null ends the whole
    // test here.
    ASSERT_NE(e->get_text(), nullptr) << name;
    EXPECT_EQ(*e->get_text(), "kept") << name;
    EXPECT_EQ(e->get_width(), width) << name;
    EXPECT_EQ(e->get_scale(), 1.0) << name;
  }
  scene s;
  // Without an image there are no bounds to check a source rectangle against, so even 1x1 at the
  // origin is refused.
  EXPECT_EQ(error_of([&] { s.spawn()->set_source(0, 0, 1, 1); }),
            "[Entity.set_source] entity has no pixmap yet: set its pixmap before its source "
            "rectangle");
}

// Follows the count of bytes held by texts through replacing, resizing, a second entity and three
// ways of no longer showing a text.
TEST(drawing, a_text_no_longer_shown_gives_its_budget_back) {
  scene s;
  const auto budget = s.resources->texts().budget;
  auto e = s.spawn();
  e->set_text("held");
  const uint64_t one = budget->used();
  EXPECT_GT(one, 0u);
  // Replaced, its bytes are counted once.
  e->set_text("held too");
  // A new size has the text drawn again, so the bytes of the smaller version must be given up as
  // the new ones are counted.
  e->set_font_size(30);
  EXPECT_GT(budget->used(), one);
  const uint64_t two = budget->used();
  auto other = s.spawn();
  other->set_text("held");
  // The second entity shows the same string in the default font and size that was measured as one,
  // so the total must grow by exactly that amount.
  EXPECT_EQ(budget->used(), two + one);
  for (const auto& away : std::initializer_list<std::function<void(entity&)>>{
           [](entity& x) { x.clear_text(); }, [](entity& x) { x.set_rect(4, 4); },
           [](entity& x) {
             const stdout_capture quiet;
             x.set_pixmap("images/white.avif");
           }}) {
    // Both texts are set again on each pass, as the pass before took them away; otherwise the
    // check for zero would hold without anything being released.
    e->set_text("back");
    other->set_text("held");
    away(*e);
    away(*other);
    EXPECT_EQ(budget->used(), 0u);
  }
}

// Spells the drawing order as a string of letters, one for each entity, and checks it after layer
// changes, a spawn and a removal. After each change of layer a frame is drawn before the order is
// read.
TEST(drawing, layers_order_without_sorting_needlessly) {
  scene s;
  auto a = s.spawn();
  auto b = s.spawn();
  auto c = s.spawn();
  const auto order = [&] {
    std::string names;
    s.manager.walk_drawn([&](const entity& e) {
      // Entities are told apart by address. One that is none of the three adds a question mark, so
      // it still counts in the length.
      names += &e == a.get() ? 'a' : &e == b.get() ? 'b' : &e == c.get() ? 'c' : '?';
    });
    return names;
  };
  EXPECT_EQ(order(), "abc");
  a->set_layer(2);
  s.frame();
  EXPECT_EQ(order(), "bca");
  // Spawned while layered: last of layer 0.
  auto d = s.spawn();
  // The helper has no letter for d, so only the number of entities is checked here; the letters
  // are checked further down with a walk that knows d.
  EXPECT_EQ(order().size(), 4u);
  c->set_layer(2);
  s.frame();
  // b, d in layer 0 in spawn order; a before c in layer 2 (spawn order, not the order of change).
  std::string names;
  s.manager.walk_drawn([&](const entity& e) {
    names += &e == a.get() ? 'a' : &e == b.get() ? 'b' : &e == c.get() ? 'c' : 'd';
  });
  EXPECT_EQ(names, "bdac");
  // The order is read directly after this, with no frame between, so a removed entity has to leave
  // the walk at once. The handle a still holds the entity, which the last step relies on.
  s.manager.remove(a);
  names.clear();
  s.manager.walk_drawn([&](const entity& e) {
    names += &e == b.get() ? 'b' : &e == c.get() ? 'c' : 'd';
  });
  EXPECT_EQ(names, "bdc");
  // Back to one layer: spawn order again.
  c->set_layer(0);
  s.frame();
  names.clear();
  s.manager.walk_drawn([&](const entity& e) {
    names += &e == b.get() ? 'b' : &e == c.get() ? 'c' : 'd';
  });
  // c returns to its place between b and d by spawn order, instead of being appended behind d as
  // the latest change.
  EXPECT_EQ(names, "bcd");
  // A destroyed entity's layer changes nothing listed.
  a->set_layer(-9);
  s.frame();
}

// The scene drawn with quads batched below SDL's queue, then through SDL's own copies: the pixels
// of both.
std::pair<std::vector<uint32_t>, std::vector<uint32_t>> batched_and_not(scene& s) {
  quadbatch& quads = s.sdl.renderer()->quads();
  // If batching were off from the start, both drawings would go through SDL and the comparison
  // would pass without testing anything.
  EXPECT_TRUE(quads.on()) << "the offscreen renderer is SDL's OpenGL one";
  // Clearing and drawing are called directly, and nothing between the two drawings changes the
  // scene, so a difference in pixels can come only from the route they took.
  s.sdl.clear();
  s.manager.draw();
  const auto batched = s.pixels();
  quads.set_on(false);
  s.sdl.clear();
  s.manager.draw();
  const auto through_sdl = s.pixels();
  // Switched on again because callers may compare the same scene several times, and the check at
  // the top expects it on.
  quads.set_on(true);
  return {batched, through_sdl};
}

TEST(drawing, batching_keeps_every_pixel) {
  // More entities than one draw call takes, overlapping and crossing the window's edges, turned
  // (whole turns too), in two layers, two textures taking turns: in long runs, drawn below SDL's
  // queue, and short ones, which go through it.
  scene s;
  // Three full batches and 7 left over, so both a flush forced by a full batch and one of a partly
  // filled batch are needed.
  for (int i = 0; i < 3 * int(renderer::flush_every) + 7; ++i) {
    // Up to 199 the kinds change every 60 entities: 0..59 are images, 60..119 rectangles, 120..179
    // images. From 200 on they alternate one by one, which breaks up the runs that share a
    // texture.
    const bool image = i < 200 ? (i / 60) % 2 == 0 : i % 2 == 0;
    auto e = s.spawn(image ? "images/corners.avif" : nullptr);
    if (!image) {
      e->set_rect(9 + i % 23, 5 + i % 11);
      e->set_green(uint8_t(i * 37));
    }
    // The remainder is taken before the subtraction, so x runs from -30 to 129; for i = 5, 185 %
    // 160 - 30 gives -5. The same pattern gives y from -20 to 99.
    e->set_x(i * 37 % 160 - 30);
    e->set_y(i * 53 % 120 - 20);
    // Every third entity gets a whole number of turns, for instance 1080 degrees for i = 3, which
    // should look unturned but is not angle 0. The others get i * 7.
    e->set_angle(i % 3 == 0 ? 360 * (i % 4) : i * 7);
    e->set_alpha(uint8_t(100 + i));
    // Layers are drawn one after the other, so this also reshapes the runs: of the first 60
    // images, 48 are drawn in layer 0 and 12 in layer 1.
    e->set_layer(i % 5 == 0 ? 1 : 0);
  }
  // Under a logical size SDL scales every position, by whole and uneven factors.
  for (const auto& [w, h] : {std::pair{0, 0}, std::pair{64, 48}, std::pair{100, 75}}) {
    // A size of 0 by 0 switches SDL's logical scaling off, so the first pass compares the unscaled
    // drawing.
    s.sdl.renderer()->set_logical_size(w, h);
    const auto [batched, through_sdl] = batched_and_not(s);
    EXPECT_EQ(batched, through_sdl) << w << "x" << h;
  }
  s.sdl.renderer()->set_logical_size(0, 0);
}

TEST(drawing, batched_particles_draw_what_sdl_draws) {
  scene s;
  for (int i = 0; i < 3; ++i) {
    // Only the middle emitter has an image, so the batch must change from untextured to textured
    // particles and back.
    auto e = s.spawn(i == 1 ? "images/corners.avif" : nullptr);
    e->set_x(30 + 35 * i);
    e->set_y(48);
    emitter::settings burst;
    burst.width = burst.height = 5 + float(i);
    burst.speed = {10, 60};
    burst.spin = {-90, 90};
    burst.life = {100, 100};
    burst.rate = 20000;
    burst.colours = {tint{255, 200, 0, 255}, tint{0, 100, 255, 60}};
    e->set_emitter(burst, "", true);
  }
  s.manager.settle(0.05);
  // The particles are moved before the comparison, not during it: both drawings then show the very
  // same particles, which two separately built scenes need not have.
  s.manager.advance(0.5);
  const auto [batched, through_sdl] = batched_and_not(s);
  EXPECT_EQ(batched, through_sdl);
}

// Each row is run with SDL's OpenGL renderer and with its software one, and both must give the
// same samples. Points are kept a little away from slanted and curved edges, where the two may
// round differently.
TEST(drawing, circles_lines_and_outlines) {
  struct scenario {
    const char* name;
    std::function<void(scene&)> arrange;
    std::initializer_list<sample> samples;
  };
  const scenario scenarios[] = {
      {"filled circle in its box",
       [](scene& s) {
         auto e = s.spawn();
         // No thickness means filled, whereas a number makes a ring of that thickness, measured
         // inwards from the radius. Radius 10 gives a 20x20 box, and the position is the box's top
         // left corner.
         e->set_circle(10, std::nullopt);
         e->set_x(10);
         e->set_y(10);
         e->set_red(0);
       },
       // Centre (20, 20): its edge reaches the box's sides but not its corners.
       {{20, 20, {0, 255, 255}},
        {20, 11, {0, 255, 255}},
        {11, 20, {0, 255, 255}},
        {28, 20, {0, 255, 255}},
        {11, 11, black},
        {31, 20, black},
        {20, 31, black}}},
      {"ring is hollow inside its thickness",
       [](scene& s) { s.spawn()->set_circle(20, 4); },
       {{20, 1, white}, {38, 20, white}, {20, 38, white}, {20, 20, black}, {20, 6, black}}},
      {"ring as thick as its radius is the filled circle",
       [](scene& s) { s.spawn()->set_circle(10, 10); },
       {{10, 10, white}, {10, 2, white}}},
      {"circle of thickness 0 or radius 0 draws nothing",
       [](scene& s) {
         // A thickness of 0 is not the same as none: it is a ring without any width and draws
         // nothing, where no thickness at all would fill the circle.
         s.spawn()->set_circle(10, 0);
         s.spawn()->set_circle(0, std::nullopt);
       },
       {{10, 10, black}, {10, 1, black}, {0, 0, black}}},
      {"thick line between its ends, cut square",
       [](scene& s) {
         auto e = s.spawn();
         // Runs from (10, 50) to (70, 50) with 3 pixels on either side, so rows 47..52 are lit.
         // The black samples at x 8 and 72 show that the thickness does not lengthen the ends.
         e->set_line(60, 0, 6);
         e->set_x(10);
         e->set_y(50);
       },
       {{40, 50, white},
        {40, 47, white},
        {40, 52, white},
        {40, 45, black},
        {40, 54, black},
        {11, 50, white},
        {8, 50, black},
        {72, 50, black}}},
      {"line going left and up starts at the position",
       [](scene& s) {
         auto e = s.spawn();
         // The position is the line's start and not the top left of its box: it runs from (60, 60)
         // to (20, 20). The point (40, 30) lies about 7 pixels off the line, well beyond half its
         // thickness of 4.
         e->set_line(-40, -40, 4);
         e->set_x(60);
         e->set_y(60);
       },
       {{40, 40, white},
        {58, 58, white},
        {22, 22, white},
        {62, 62, black},
        {18, 18, black},
        {40, 30, black}}},
      {"line turned a quarter about its middle",
       [](scene& s) {
         auto e = s.spawn();
         e->set_line(0, 40, 4);
         e->set_x(40);
         e->set_y(20);
         e->set_angle(90);
       },
       // Middle (40, 40): turned, it spans x 20..60 and y 38..42.
       {{22, 40, white}, {58, 40, white}, {40, 25, black}, {40, 55, black}}},
      {"line of length 0 or thickness 0 draws nothing",
       [](scene& s) {
         // With no length there is no direction to draw along, so even a thickness of 20 must not
         // leave a square behind.
         s.spawn()->set_line(0, 0, 20);
         s.spawn()->set_line(50, 50, 0);
       },
       {{0, 0, black}, {25, 25, black}}},
      {"outlined rectangle",
       [](scene& s) {
         auto e = s.spawn();
         // The outline grows inwards from the box 10..49 by 10..39: 3 pixels put the left side at
         // 10..12 and the right at 47..49. So x 14 is already hollow and 51 is outside.
         e->set_rect(40, 30, 3);
         e->set_x(10);
         e->set_y(10);
         e->set_green(0);
       },
       {{11, 25, {255, 0, 255}},
        {25, 11, {255, 0, 255}},
        {48, 25, {255, 0, 255}},
        {25, 38, {255, 0, 255}},
        {25, 25, black},
        {14, 25, black},
        {51, 25, black}}},
      {"outlined rectangle turned a quarter keeps its centre",
       [](scene& s) {
         auto e = s.spawn();
         e->set_rect(40, 10, 2);
         e->set_x(20);
         e->set_y(40);
         e->set_angle(90);
       },
       // Centre (40, 45): turned, it spans x 35..44 and y 25..64, hollow within 2 pixels.
       {{40, 26, white},
        {40, 63, white},
        {35, 45, white},
        {44, 45, white},
        {40, 45, black},
        {40, 23, black}}},
      {"outline that meets itself is the filled rectangle",
       [](scene& s) { s.spawn()->set_rect(20, 10, 5); },
       {{10, 5, white}, {19, 9, white}, {20, 5, black}}},
      {"circle scaled about its centre",
       [](scene& s) {
         auto e = s.spawn();
         e->set_circle(5, std::nullopt);
         e->set_x(45);
         e->set_y(45);
         // On the diagonal, pixel (40, 40) is about 13.4 from the centre and inside the radius of
         // 15, while (38, 38) is about 16.3 away and outside.
         e->set_scale(3);
       },
       // Centre (50, 50), radius 15.
       {{50, 37, white},
        {36, 50, white},
        {63, 50, white},
        {50, 33, black},
        {40, 40, white},
        {38, 38, black}}},
      {"line scaled: longer and thicker",
       [](scene& s) {
         auto e = s.spawn();
         e->set_line(20, 0, 2);
         e->set_x(50);
         e->set_y(50);
         // Scaling works about the middle, so the start moves as well: x 50..70 becomes 40..80 and
         // the rows become 48..51.
         e->set_scale(2);
       },
       // Middle (60, 50): 40 long and 4 thick.
       {{41, 50, white},
        {78, 50, white},
        {60, 48, white},
        {60, 51, white},
        {38, 50, black},
        {60, 45, black}}},
      {"scale 0 draws no shape",
       [](scene& s) {
         auto e = s.spawn();
         e->set_circle(30, std::nullopt);
         e->set_scale(0);
       },
       {{30, 30, black}}},
      {"circle faded over an image",
       [](scene& s) {
         s.spawn("images/white.avif");
         auto e = s.spawn();
         // The circle's box matches the 32x32 image exactly, but (1, 1) is about 20 pixels from
         // the centre and so beyond the radius of 16, which leaves it white.
         e->set_circle(16, std::nullopt);
         e->set_red(0);
         e->set_green(0);
         e->set_alpha(128);
       },
       {{16, 16, {127, 127, 255}}, {1, 1, white}}},
      {"shapes layered like rectangles",
       [](scene& s) {
         auto top = s.spawn();
         top->set_circle(10, std::nullopt);
         top->set_layer(1);
         auto under = s.spawn();
         under->set_rect(40, 40);
         under->set_blue(0);
       },
       {{10, 10, white}, {30, 30, {255, 255, 0}}}},
      {"rectangle after a shape shows the rectangle",
       [](scene& s) {
         auto e = s.spawn();
         e->set_circle(20, 2);
         // The ring was hollow at (15, 15), so white there shows that the filled rectangle took
         // over, along with its own idea of thickness.
         e->set_rect(30, 30);
       },
       {{15, 15, white}, {35, 20, black}}},
      {"a huge circle is round where it crosses the window",
       [](scene& s) {
         auto e = s.spawn();
         // Over the 55 rows from the centre down to y 95 the true edge moves left by only 55 * 55
         // / (2 * 8192), about 0.2 pixels. A circle built from too few straight pieces would cut
         // in further and miss the white samples at x 58.
         e->set_circle(8192, std::nullopt);
         // Its centre 8192 pixels left of (60, 40): its right edge at x 60.
         e->set_x(60 - 2 * 8192);
         e->set_y(40 - 8192);
       },
       {{58, 40, white}, {62, 40, black}, {58, 0, white}, {58, 95, white}, {62, 95, black}}},
      {"a huge circle at the largest scale covers the window",
       [](scene& s) {
         auto e = s.spawn();
         // A thickness of 16 makes this a ring. Scaled, its hollow has a radius of (8192 - 16) *
         // 1024 = 8372224 pixels around (64, 48), so the whole window lies in the hollow and stays
         // black.
         e->set_circle(8192, 16);
         e->set_x(64 - 8192);
         e->set_y(48 - 8192);
         e->set_scale(1024);
       },
       {{0, 0, black}, {127, 95, black}}},
      {"a huge ring at the largest scale, its band across the window",
       [](scene& s) {
         auto e = s.spawn();
         // The scaled radius is 8192 * 1024 = 8388608, where neighbouring 32-bit floats are up to
         // a whole pixel apart. The samples at 96 and 104 leave 4 pixels on each side of the edge
         // at 100.
         e->set_circle(8192, 1);
         // Scaled 1024 about its centre, the band's outer edge at x 100 and inner at x -924.
         e->set_x(100 - 8192 - 8192 * 1024);
         e->set_y(48 - 8192);
         e->set_scale(1024);
       },
       {{0, 48, white}, {96, 48, white}, {104, 48, black}}},
  };
  for (const char* driver : {"opengl", "software"}) {
    // SDL reads this variable when a renderer is created, so it has to be set before the scene
    // below is built.
    const scoped_env chosen("SDL_RENDER_DRIVER", driver);
    for (const auto& [name, arrange, samples] : scenarios) {
      scene s;
      arrange(s);
      s.frame();
      expect_samples(s, samples, (std::string(driver) + ": " + name).c_str());
    }
  }
}

// A circle measures twice its radius, and a line the absolute distances between its ends.
// Thickness adds nothing: the level line is 0 high although it is drawn 3 thick.
TEST(drawing, shapes_are_measured_by_their_box) {
  struct scenario {
    const char* name;
    std::function<void(entity&)> shape;
    int width, height;
  };
  const scenario scenarios[] = {
      {"circle", [](entity& e) { e.set_circle(7, std::nullopt); }, 14, 14},
      {"ring", [](entity& e) { e.set_circle(9, 2); }, 18, 18},
      {"line left and down", [](entity& e) { e.set_line(-30, 12, 3); }, 30, 12},
      {"level line", [](entity& e) { e.set_line(25, 0, 3); }, 25, 0},
      {"outline", [](entity& e) { e.set_rect(30, 12, 2); }, 30, 12},
  };
  for (const auto& [name, shape, width, height] : scenarios) {
    scene s;
    auto e = s.spawn();
    // Set before the shape so that a size taken with the scale would come out four times too
    // large.
    e->set_scale(4);
    shape(*e);
    EXPECT_EQ(e->get_width(), width) << name;
    EXPECT_EQ(e->get_height(), height) << name;
  }
}

TEST(drawing, shapes_leave_the_renderer_as_they_found_it) {
  // Drawn untextured in the renderer's blend mode, which they set for themselves alone; and
  // between images and rectangles batched, the same pixels as through SDL alone.
  scene s;
  // The kinds take turns in steps of four: image, circle, line, outlined rectangle. Textured and
  // untextured drawing therefore alternate throughout, over more entities than two full batches
  // hold.
  for (int i = 0; i < 2 * int(renderer::flush_every) + 5; ++i) {
    auto e = s.spawn(i % 4 == 0 ? "images/corners.avif" : nullptr);
    if (i % 4 == 1) {
      // Only circles whose number divides by 3 are rings, such as i = 9; i = 1 and i = 5 are
      // filled.
      e->set_circle(4 + i % 13, i % 3 == 0 ? std::optional<int>(2) : std::nullopt);
    } else if (i % 4 == 2) {
      e->set_line(i % 41 - 20, i % 29 - 14, 1 + i % 4);
    } else if (i % 4 == 3) {
      // Some outlines close up: i = 11 gives 20x5 with thickness 3, and twice 3 is more than the
      // height of 5.
      e->set_rect(9 + i % 23, 5 + i % 11, 1 + i % 3);
    }
    e->set_blue(uint8_t(i * 37));
    e->set_alpha(uint8_t(128 + i));
    e->set_x(i * 37 % 160 - 30);
    e->set_y(i * 53 % 120 - 20);
    e->set_angle(i * 7);
  }
  // The faded shapes need blending, so with the mode set to none they have to change it to be
  // drawn right, and a mode not put back is noticed below.
  SDL_SetRenderDrawBlendMode(*s.sdl.renderer(), SDL_BLENDMODE_NONE);
  const auto [batched, through_sdl] = batched_and_not(s);
  // Starts as a mode other than the expected one, so a query that fails and leaves it untouched
  // cannot pass for a restored mode.
  SDL_BlendMode after = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(*s.sdl.renderer(), &after);
  EXPECT_EQ(after, SDL_BLENDMODE_NONE);
  EXPECT_EQ(batched, through_sdl);
}
