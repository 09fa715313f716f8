/*
 * Loads PNG fixtures through the pixmappool and checks how a name picks the decoder, which pixels
 * come out and how a load fails. The pngs struct puts the fixtures into a tree, some of them a
 * second time under names that test the choice, then mounts it and clears the target. Pixel tests
 * get an image, draw it, call read_back and then sample. Failure tests ask the pool directly,
 * since pngs::get hides what a load prints.
 */
#include "graphics/pixmap.hpp"
#include "graphics/pngimage.hpp"
#include "resources/pixmappool.hpp"
#include "sdl.hpp"
#include "support.hpp"
#include "tree.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {
// The PNG fixtures under images/ of a mounted tree, with the platform and a pool on top; the
// corners also under names in capitals.
struct pngs {
  tree files;
  platform sdl;
  // Needs the renderer of sdl, so it stays declared after it; it is also destroyed before it.
  pixmappool pool{sdl.renderer()};

  pngs() {
    for (const char* name : {"corners_64x32.png",
                             "corners_16bit_64x32.png",
                             "corners_palette_64x32.png",
                             "corners_palette_4bit_64x32.png",
                             "grey_1bit_32x32.png",
                             "corners_interlaced_64x32.png",
                             "grey_32x32.png",
                             "grey_alpha_32x32.png",
                             "half_transparent_trns_32x32.png",
                             "avif_named.png",
                             "empty.png",
                             "truncated.png",
                             "bad_crc.png",
                             "idat_crc.png",
                             "text_20mib.png",
                             "text_crc.png",
                             "corrupt_idat.png",
                             "oversized.png",
                             "wide_20000x16.png",
                             "many_pixels_5000x5000.png",
                             "corners_64x32.avif"}) {
      files.fixture(std::string("images/") + name, std::string(LUNETTE_FIXTURES "/images/") + name);
    }
    files.fixture("images/CORNERS.PNG", LUNETTE_FIXTURES "/images/corners_64x32.png");
    // A PNG under a name that is not .png goes to the AVIF decoder, as every such name did.
    files.fixture("images/corners.png.avif", LUNETTE_FIXTURES "/images/corners_64x32.png");
    // PNG bytes under a name with no ending at all: the load must fail in the AVIF decoder, which
    // shows that the content is not looked at to choose one.
    files.fixture("images/corners", LUNETTE_FIXTURES "/images/corners_64x32.png");
    files.mount();
    sdl.clear();
  }

  // Hides the lines of the cache, which would otherwise mix with the test output. The capture ends
  // with the call, also when the load throws.
  std::shared_ptr<pixmap> get(const std::string& name) {
    const stdout_capture quiet;
    return pool.get(name);
  }
};
} // namespace

// The rule is a last part equal to .png in either case. A bare ".png" counts, "png" without the
// dot does not, and a directory called images.png says nothing about the file in it. The names
// "png" and "" are shorter than the ending, so the check has to cope with fewer than four
// characters.
TEST(pngimage, is_chosen_by_a_name_ending_in_png) {
  const struct {
    const char* name;
    bool png;
  } cases[] = {
      {"a.png", true},   {"images/a.PNG", true}, {"a.Png", true},
      {".png", true},    {"a.avif", false},      {"a.png.avif", false},
      {"a.pngx", false}, {"png", false},         {"images.png/a", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pngimage::named(c.name), c.png) << c.name;
  }
}

// The files store the same picture in different ways, so one table of samples serves them all and
// a difference points to the decoding. Two of them carry a wrong checksum and must still load.
TEST(pngimage, every_colour_type_and_depth_shows_its_pixels_exactly) {
  // Quadrants of 32x16: red, green over blue, white.
  for (const char* name :
       {"images/corners_64x32.png", "images/corners_16bit_64x32.png",
        "images/corners_palette_64x32.png", "images/corners_palette_4bit_64x32.png",
        "images/corners_interlaced_64x32.png", "images/CORNERS.PNG",
        // libspng stops at the end of the compressed stream, whose own checksum
        // holds, before it reads the last chunk's.
        "images/idat_crc.png",
        // A metadata chunk with a wrong checksum is left out, as other decoders do.
        "images/text_crc.png"}) {
    SCOPED_TRACE(name);
    // Built anew for each file: the pictures are meant to be alike, so one left on the target from
    // the file before would hide a draw that does nothing.
    pngs p;
    const auto image = p.get(name);
    EXPECT_EQ(image->dimensions().width(), 64);
    EXPECT_EQ(image->dimensions().height(), 32);
    image->draw(0, 0, 0, 255);
    p.sdl.read_back();
    // Takes two opposite corners of each quadrant, then the first pixel to the right of the image
    // and the first below it. Only the first entry names std::tuple; it fixes the element type
    // that the braces after it are converted to.
    for (const auto& [x, y, expected] : {std::tuple{0, 0, red},
                                         {31, 15, red},
                                         {32, 0, green},
                                         {63, 15, green},
                                         {0, 16, blue},
                                         {31, 31, blue},
                                         {32, 16, white},
                                         {63, 31, white},
                                         {64, 0, black},
                                         {0, 32, black}}) {
      EXPECT_TRUE(p.sdl.at(x, y, expected)) << x << "," << y;
    }
  }
}

TEST(pngimage, grey_and_transparency_come_out_as_drawn) {
  // Differs from the greys, black, white and red in the table, so a see-through half cannot be
  // mistaken for a drawn one.
  const colour background{40, 80, 200};
  const colour dark{0x40, 0x40, 0x40};
  const colour light{0xC0, 0xC0, 0xC0};
  const struct {
    const char* name;
    colour left, right; // x 0..15 and 16..31
  } cases[] = {
      {"images/grey_32x32.png", dark, light},
      {"images/grey_1bit_32x32.png", black, white},
      {"images/grey_alpha_32x32.png", dark, background},
      {"images/half_transparent_trns_32x32.png", red, background},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pngs p;
    // Has to follow the constructor, which clears the target itself, and come before the draw.
    p.sdl.clear(background);
    p.get(c.name)->draw(10, 10, 0, 255);
    p.sdl.read_back();
    // Drawn at (10, 10), the image covers 10..41: the left half ends at x 25, the right half runs
    // from 26 to 41, and x 42 is background again. No tolerance is given, so a grey of 0x40 must
    // come out as exactly 64.
    EXPECT_TRUE(p.sdl.at(10, 10, c.left));
    EXPECT_TRUE(p.sdl.at(25, 41, c.left));
    EXPECT_TRUE(p.sdl.at(26, 10, c.right));
    EXPECT_TRUE(p.sdl.at(41, 41, c.right));
    EXPECT_TRUE(p.sdl.at(42, 10, background));
  }
}

// The function named in a message shows how far the load came. spng_get_ihdr stands for a bad or
// too large header, spng_decode_image for a header that was accepted and data that failed later.
TEST(pngimage, bad_files_fail_naming_the_file) {
  const struct {
    std::string name;
    std::string message;
  } cases[] = {
      {"images/avif_named.png",
       "[spng_get_ihdr] error while parsing PNG: images/avif_named.png, error: invalid signature"},
      {"images/empty.png",
       "[spng_get_ihdr] error while parsing PNG: images/empty.png, error: end of stream"},
      {"images/truncated.png",
       "[spng_decode_image] error while decoding PNG: images/truncated.png, error: end of stream"},
      {"images/bad_crc.png", "[spng_decode_image] error while decoding PNG: images/bad_crc.png, "
                             "error: invalid chunk checksum"},
      {"images/corrupt_idat.png", "[spng_decode_image] error while decoding PNG: "
                                  "images/corrupt_idat.png, error: IDAT stream error"},
      {"images/text_20mib.png", "[spng_decode_image] error while decoding PNG: "
                                "images/text_20mib.png, error: reached chunk/cache limits"},
      // Refused from the header, before any pixel memory is taken, in the words of the AVIF
      // loader: more pixels than an image may have, a side longer than a texture may have.
      {"images/oversized.png",
       "[spng_get_ihdr] image larger than the engine takes: images/oversized.png, error: "
       "40000x40000 is more than 16777216 pixels"},
      {"images/wide_20000x16.png",
       "[spng_get_ihdr] image larger than the engine takes: images/wide_20000x16.png, error: "
       "20000x16 is more than 8192x8192"},
      {"images/many_pixels_5000x5000.png",
       "[spng_get_ihdr] image larger than the engine takes: images/many_pixels_5000x5000.png, "
       "error: 5000x5000 is more than 16777216 pixels"},
      // Any other name is an AVIF's, as before.
      {"images/corners.png.avif", "[avifDecoderParse] error while parsing AVIF: "
                                  "images/corners.png.avif, error: BMFF parsing failed"},
      {"images/corners",
       "[avifDecoderParse] error while parsing AVIF: images/corners, error: BMFF parsing failed"},
      {"images/none.png",
       "[PHYSFS_openRead] error while opening file: images/none.png, error: not found"},
  };
  pngs p;
  for (const auto& c : cases) {
    std::string first, second, lines;
    {
      stdout_capture out;
      first = message_of([&] { p.pool.get(c.name); });
      // The same request again on the same pool: a broken entry kept from the first try would
      // return here without the error.
      second = message_of([&] { p.pool.get(c.name); });
      // Taken inside the block, so the capture is over before the checks below report anything.
      lines = out.take();
    }
    EXPECT_EQ(first, c.message);
    // Nothing is cached: the next request loads again.
    EXPECT_EQ(second, c.message);
    const std::string miss = "[pixmappool] cache miss: " + c.name + "\n";
    // Only the start is compared, since the second request prints after the first, and a file that
    // cannot be opened adds a listing of the tree after its miss line.
    EXPECT_EQ(lines.substr(0, miss.size()), miss);
  }
}

TEST(pngimage, renderer_without_a_texture_limit_is_held_to_the_engine_limits) {
  // Comes before pngs, whose platform creates the renderer while this driver is set.
  const scoped_env driver("SDL_RENDER_DRIVER", "software");
  pngs p;
  // Must load although the renderer reports no largest texture; a limit of 0 used as it stands
  // would refuse it.
  EXPECT_EQ(p.get("images/corners_64x32.png")->dimensions().width(), 64);
  // 20000x16 is 320000 pixels, far below the pixel limit, so only the limit on a side can refuse
  // it.
  EXPECT_EQ(message_of([&] { p.get("images/wide_20000x16.png"); }),
            "[spng_get_ihdr] image larger than the engine takes: images/wide_20000x16.png, "
            "error: 20000x16 is more than 8192x8192");
}
