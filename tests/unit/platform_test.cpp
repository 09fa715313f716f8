#include "platform/audiodevice.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"
#include "sdl.hpp"
#include "support.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

TEST(window, flags_are_shown_and_full_screen_only_when_asked) {
  sdl_init init(SDL_INIT_VIDEO);
  const struct {
    bool fullscreen;
    Uint32 flags;
  } cases[] = {
      {false, SDL_WINDOW_SHOWN},
      {true, SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN},
  };
  for (const auto& c : cases) {
    window w("flags", 64, 48, c.fullscreen);
    ASSERT_NE(w.handle(), nullptr);
    // Full screen is a mode switch, not the desktop-sized kind; nothing else a window can be
    // asked for (hidden, borderless, resizable) is set.
    const Uint32 mask = SDL_WINDOW_SHOWN | SDL_WINDOW_HIDDEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                        SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE;
    EXPECT_EQ(SDL_GetWindowFlags(w.handle()) & mask, c.flags) << "fullscreen=" << c.fullscreen;
  }
}

TEST(window, keeps_title_and_size) {
  sdl_init init(SDL_INIT_VIDEO);
  window w("a title", 200, 100, false);
  EXPECT_STREQ(SDL_GetWindowTitle(w.handle()), "a title");
  int width = 0, height = 0;
  SDL_GetWindowSize(w.handle(), &width, &height);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 100);
}

TEST(window, failure_carries_sdl_text) {
  // SDL_CreateWindow starts the video subsystem itself when needed; with a driver that does not
  // exist it cannot, and refuses the window.
  scoped_env driver("SDL_VIDEODRIVER", "no-such-driver");
  EXPECT_EQ(message_of([] { window("no video", 64, 48, false); }),
            "[SDL_CreateWindow] failed to create window: no-such-driver not available");
  SDL_Quit();
}

TEST(renderer, is_accelerated_and_vsynced) {
  sdl_init init(SDL_INIT_VIDEO);
  window w("renderer", 64, 48, false);
  renderer r(w.handle());
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(r, &info), 0) << SDL_GetError();
  const Uint32 wanted = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  EXPECT_EQ(info.flags & wanted, wanted);
  EXPECT_EQ(SDL_GetRenderer(w.handle()), static_cast<SDL_Renderer*>(r));
}

TEST(renderer, failure_carries_sdl_text) {
  sdl_init init(SDL_INIT_VIDEO);
  EXPECT_EQ(message_of([] { renderer r(nullptr); }),
            "[SDL_CreateRenderer] failed to create renderer: Parameter 'window' is invalid");
}

TEST(audiodevice, opens_paused) {
  sdl_init init(SDL_INIT_AUDIO);
  audiodevice device;
  EXPECT_NE(device.id(), 0u);
  EXPECT_EQ(SDL_GetAudioDeviceStatus(device.id()), SDL_AUDIO_PAUSED);
}

TEST(audiodevice, destruction_closes_its_own_device_only) {
  sdl_init init(SDL_INIT_AUDIO);
  // The dummy driver has one output only; a capture device stands for "some other device", opened
  // first so that it holds the id just below the output's.
  SDL_AudioSpec spec{};
  spec.freq = 44100;
  spec.format = AUDIO_S16LSB;
  spec.channels = 2;
  spec.samples = 4096;
  const SDL_AudioDeviceID other = SDL_OpenAudioDevice(nullptr, 1, &spec, nullptr, 0);
  ASSERT_NE(other, 0u) << SDL_GetError();
  auto device = std::make_unique<audiodevice>();
  const SDL_AudioDeviceID id = device->id();
  ASSERT_NE(id, other);
  device.reset();
  EXPECT_EQ(SDL_GetAudioDeviceStatus(id), SDL_AUDIO_STOPPED);
  EXPECT_EQ(SDL_GetAudioDeviceStatus(other), SDL_AUDIO_PAUSED);
  SDL_CloseAudioDevice(other);
}

TEST(audiodevice, failure_carries_sdl_text) {
  scoped_env driver("SDL_AUDIODRIVER", "no-such-driver");
  // The audio subsystem cannot start with this driver, so there is no device to open.
  ASSERT_NE(SDL_Init(SDL_INIT_AUDIO), 0);
  EXPECT_EQ(message_of([] { audiodevice device; }),
            "[SDL_OpenAudioDevice] error while opening audio device: Audio subsystem is not "
            "initialized");
  SDL_Quit();
}
