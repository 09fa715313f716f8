// Fonts and the pool that shares them: sizes, one copy of a file's bytes, fonts shared while held.
#include "graphics/font.hpp"
#include "resources/fontpool.hpp"
#include "sdl.hpp"
#include "support.hpp"
#include "tree.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {
std::string system_font() {
  std::ifstream file(font::default_path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
} // namespace

TEST(font, refuses_sizes_out_of_range) {
  const sdl_init video(SDL_INIT_VIDEO);
  const font::bytes bytes = font::read("");
  EXPECT_EQ(message_of([&] { font("", bytes, 0); }),
            "[TTF_OpenFontRW] font size out of range: " + std::string(font::default_path) +
                ", error: 0 pixels, expected 1 to 1024");
  EXPECT_EQ(font("", bytes, 1024).pixels(), 1024);
}

TEST(font, pool_shares_bytes_and_fonts_while_held_and_keeps_few) {
  const sdl_init video(SDL_INIT_VIDEO);
  tree files;
  files.file("fonts/sans.ttf", system_font()).mount();
  fontpool pool;
  const auto first = pool.get("", 10);
  EXPECT_EQ(pool.get("", 10), first);
  // Every size of a file reads it once.
  const auto other = pool.get("", 11);
  EXPECT_EQ(other->data(), first->data());
  const auto sans = pool.get("fonts/sans.ttf", 10);
  EXPECT_NE(sans->data(), first->data());
  EXPECT_EQ(*sans->data(), *first->data());

  std::weak_ptr<font> dropped = pool.get("", 100);
  for (int pixels = 12; pixels < 12 + int(fontpool::capacity); ++pixels) {
    pool.get("", pixels);
  }
  // Out of the recent ones: closed once nobody holds it, shared while somebody does.
  EXPECT_TRUE(dropped.expired());
  EXPECT_EQ(pool.get("", 10), first);
  EXPECT_EQ(first->pixels(), 10);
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
