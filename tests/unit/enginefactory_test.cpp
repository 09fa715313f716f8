/*
 * Creates engines against real SDL subsystems and judges them by the windows SDL still knows: none
 * may remain after a creation that fails at the audio device, and a successful one must carry the
 * size and title set at that moment.
 */
#include "engine/enginefactory.hpp"
#include "sdl.hpp"

#include <gtest/gtest.h>

namespace {
// Every window SDL still has open; ids are handed out in increasing order from 1.
int open_windows() {
  int count = 0;
  for (Uint32 id = 1; id < 64; ++id) {
    count += SDL_GetWindowFromID(id) != nullptr ? 1 : 0;
  }
  return count;
}
} // namespace

TEST(enginefactory, failing_audio_device_closes_the_window_it_made) {
  // Both variables must be set before SDL starts audio. The disk driver starts without opening its
  // file, so the failure comes only when the device is opened.
  scoped_env driver("SDL_AUDIODRIVER", "disk");
  scoped_env file("SDL_DISKAUDIOFILE", "/nonexistent/dir/out.raw");
  sdl_init sdl(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
  enginefactory factory;
  factory.set_title("no audio").set_width(64).set_height(48);
  try {
    factory.create();
    FAIL() << "create() succeeded without an audio device";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "[SDL_OpenAudioDevice] error while opening audio device: Couldn't open "
                           "/nonexistent/dir/out.raw");
  }
  EXPECT_EQ(open_windows(), 0);
}

TEST(enginefactory, each_create_opens_a_window_with_the_settings_of_that_moment) {
  sdl_init sdl(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
  enginefactory factory;
  // Width is set twice; the later 64 must win over 10.
  factory.set_width(10).set_title("first").set_width(64).set_height(48);
  const auto first = factory.create();
  SDL_Window* window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "first");
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 48);
  // Masking with both flags but comparing with one checks shown and not fullscreen together.
  EXPECT_EQ(SDL_GetWindowFlags(window) & (SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN),
            SDL_WINDOW_SHOWN);
  factory.set_title("second");
  EXPECT_STREQ(SDL_GetWindowTitle(window), "first");
}
