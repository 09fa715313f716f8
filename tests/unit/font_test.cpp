// Fonts: the sizes they take, and the listing a missing font shows as every failed read does.
#include "graphics/font.hpp"
#include "resources/fontpool.hpp"
#include "sdl.hpp"
#include "support.hpp"
#include "systemfont.hpp"
#include "tree.hpp"

#include <SDL_ttf.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

TEST(font, refuses_sizes_out_of_range) {
  const sdl_init video(SDL_INIT_VIDEO);
  const font::bytes bytes = font::read("");
  EXPECT_EQ(message_of([&] { font("", bytes, 0); }),
            "[TTF_OpenFontRW] font size out of range: " + std::string(font::default_path) +
                ", error: 0 pixels, expected 1 to 1024");
  EXPECT_EQ(font("", bytes, 1024).pixels(), 1024);
}

TEST(font, a_missing_font_lists_the_root_as_every_failed_read_does) {
  const sdl_init video(SDL_INIT_VIDEO);
  tree files;
  files.file("fonts/sans.ttf", system_font()).file("readme.txt", "").mount();
  fontpool pool;
  stdout_capture out;
  const std::string error = message_of([&] { pool.get("fonts/none.ttf", 12); });
  const std::string listed = out.take();
  EXPECT_EQ(error, "[PHYSFS_openRead] error while opening file: fonts/none.ttf, error: not found");
  EXPECT_EQ(listed, "fonts\nreadme.txt\n");
}

TEST(font, the_default_font_is_read_whole) {
  const font::bytes bytes = font::read("");
  const std::string file = system_font();
  ASSERT_EQ(bytes->size(), file.size());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), file);
}

// A font with bitmaps only is opened at the strike nearest above its size, or its largest, and
// says how much its texts are scaled; an outline font draws at its size.
TEST(font, bitmap_fonts_pick_a_strike_and_scale_to_their_size) {
  const sdl_init video(SDL_INIT_VIDEO);
  std::ifstream file("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", std::ios::binary);
  const auto emoji = std::make_shared<const std::vector<uint8_t>>(
      std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  const std::pair<int, double> cases[] = {
      {1, 1.0 / 109}, {109, 1.0}, {218, 2.0}, {1024, 1024.0 / 109}};
  for (const auto& [pixels, scale] : cases) {
    const font f("emoji.ttf", emoji, pixels);
    EXPECT_DOUBLE_EQ(f.scale(), scale) << pixels;
    EXPECT_EQ(TTF_FontHeight(f.handle()), 128) << pixels;
  }
  EXPECT_EQ(font("", font::read(""), 24).scale(), 1.0);
}
