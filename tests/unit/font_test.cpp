// Fonts: the sizes they take, and the listing a missing font shows as every failed read does.
#include "graphics/font.hpp"
#include "resources/fontpool.hpp"
#include "sdl.hpp"
#include "support.hpp"
#include "systemfont.hpp"
#include "tree.hpp"

#include <gtest/gtest.h>
#include <string>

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
