// The pool that shares fonts: one copy of a file's bytes, fonts shared while held.
#include "graphics/font.hpp"
#include "resources/fontpool.hpp"
#include "sdl.hpp"
#include "systemfont.hpp"
#include "tree.hpp"

#include <gtest/gtest.h>
#include <memory>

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
