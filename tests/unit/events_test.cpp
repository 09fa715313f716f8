#include "input/eventmanager.hpp"
#include "input/keyevent.hpp"
#include "input/statemanager.hpp"
#include "sdl.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
// Writes every call it gets into a log shared with other recorders, tagged with its own name.
class recorder : public eventreceiver {
public:
  recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void on_quit() override { log_.push_back(name_ + " quit"); }
  void on_keydown(const keyevent& key) override {
    log_.push_back(name_ + " down " + std::to_string(int32_t(key)));
  }
  void on_keyup(const keyevent& key) override {
    log_.push_back(name_ + " up " + std::to_string(int32_t(key)));
  }

private:
  std::string name_;
  std::vector<std::string>& log_;
};

SDL_Event quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

// A key event whose scan code deliberately names another key than its key code.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.sym = code;
  event.key.keysym.scancode = code == SDLK_q ? SDL_SCANCODE_A : SDL_SCANCODE_Q;
  return event;
}
SDL_Event down(SDL_Keycode code, Uint8 repeat = 0) {
  return key(SDL_KEYDOWN, code, repeat);
}
SDL_Event up(SDL_Keycode code) {
  return key(SDL_KEYUP, code);
}

std::string code(SDL_Keycode k) {
  return std::to_string(k);
}
} // namespace

TEST(eventmanager, receivers_called_in_registration_order) {
  std::vector<std::string> log;
  eventmanager events;
  events.add_receiver(std::make_shared<recorder>("b", log));
  events.add_receiver(std::make_shared<recorder>("a", log));
  events.add_receiver(std::make_shared<recorder>("c", log));
  events.dispatch(down(SDLK_w));
  events.dispatch(up(SDLK_w));
  events.dispatch(quit());
  events.dispatch(quit());
  const std::vector<std::string> expected = {
      "b down " + code(SDLK_w),
      "a down " + code(SDLK_w),
      "c down " + code(SDLK_w),
      "b up " + code(SDLK_w),
      "a up " + code(SDLK_w),
      "c up " + code(SDLK_w),
      "b quit",
      "a quit",
      "c quit",
      "b quit",
      "a quit",
      "c quit",
  };
  EXPECT_EQ(log, expected);
}

TEST(eventmanager, receiver_registered_twice_is_called_twice) {
  std::vector<std::string> log;
  eventmanager events;
  const auto twice = std::make_shared<recorder>("r", log);
  events.add_receiver(twice);
  events.add_receiver(std::make_shared<recorder>("o", log));
  events.add_receiver(twice);
  events.dispatch(down(SDLK_SPACE));
  events.dispatch(quit());
  const std::vector<std::string> expected = {
      "r down " + code(SDLK_SPACE),
      "o down " + code(SDLK_SPACE),
      "r down " + code(SDLK_SPACE),
      "r quit",
      "o quit",
      "r quit",
  };
  EXPECT_EQ(log, expected);
}

TEST(eventmanager, keeps_its_receivers_alive) {
  std::vector<std::string> log;
  eventmanager events;
  events.add_receiver(std::make_shared<recorder>("only", log));
  events.dispatch(quit());
  EXPECT_EQ(log, std::vector<std::string>{"only quit"});
}

TEST(eventmanager, keys_are_delivered_by_key_code_with_repeats) {
  std::vector<std::string> log;
  eventmanager events;
  events.add_receiver(std::make_shared<recorder>("r", log));
  events.dispatch(down(SDLK_a));
  events.dispatch(down(SDLK_a, 1));
  events.dispatch(up(SDLK_q));
  const std::vector<std::string> expected = {
      "r down " + code(SDLK_a),
      "r down " + code(SDLK_a),
      "r up " + code(SDLK_q),
  };
  EXPECT_EQ(log, expected);
}

TEST(eventmanager, other_events_are_ignored) {
  std::vector<std::string> log;
  eventmanager events;
  events.add_receiver(std::make_shared<recorder>("r", log));
  const Uint32 types[] = {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                          SDL_MOUSEWHEEL,  SDL_WINDOWEVENT,     SDL_TEXTINPUT,
                          SDL_TEXTEDITING, SDL_KEYMAPCHANGED,   SDL_USEREVENT};
  for (const Uint32 type : types) {
    SDL_Event event{};
    event.type = type;
    // The key fields overlap the other events' data: make them look like a key press.
    event.key.keysym.sym = SDLK_w;
    events.dispatch(event);
  }
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST(statemanager, key_state_follows_events) {
  const struct {
    const char* name;
    std::vector<SDL_Event> events;
    SDL_Keycode asked;
    bool held;
  } cases[] = {
      {"never seen", {}, SDLK_w, false},
      {"pressed", {down(SDLK_w)}, SDLK_w, true},
      {"pressed then released", {down(SDLK_w), up(SDLK_w)}, SDLK_w, false},
      {"released never pressed", {up(SDLK_d)}, SDLK_d, false},
      {"pressed again after release", {down(SDLK_s), up(SDLK_s), down(SDLK_s)}, SDLK_s, true},
      {"repeats keep it held", {down(SDLK_a), down(SDLK_a, 1), down(SDLK_a, 1)}, SDLK_a, true},
      {"repeat without first press", {down(SDLK_SPACE, 1)}, SDLK_SPACE, true},
      {"other key pressed", {down(SDLK_w)}, SDLK_s, false},
      {"other key released", {down(SDLK_w), up(SDLK_a)}, SDLK_w, true},
      {"arrow key", {down(SDLK_UP)}, SDLK_UP, true},
      {"letter beyond the named ones", {down(SDLK_q)}, SDLK_q, true},
      {"digit", {down(SDLK_1)}, SDLK_1, true},
      {"digit released", {down(SDLK_1), up(SDLK_1)}, SDLK_1, false},
      {"by key code, not scan code", {down(SDLK_q)}, SDLK_a, false},
      {"quit leaves keys alone", {down(SDLK_d), quit()}, SDLK_d, true},
  };
  for (const auto& c : cases) {
    eventmanager events;
    const auto state = std::make_shared<statemanager>();
    events.add_receiver(state);
    for (const auto& event : c.events) {
      events.dispatch(event);
    }
    EXPECT_EQ(state->is_keydown(keyevent(c.asked)), c.held) << c.name;
  }
}

TEST(statemanager, press_and_release_in_one_drain_reads_released) {
  sdl_init init(SDL_INIT_EVENTS);
  eventmanager events;
  const auto state = std::make_shared<statemanager>();
  events.add_receiver(state);
  SDL_Event pushed[] = {down(SDLK_w), down(SDLK_a), up(SDLK_w)};
  for (auto& event : pushed) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  int drained = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    events.dispatch(event);
    ++drained;
  }
  EXPECT_GE(drained, 3);
  EXPECT_FALSE(state->is_keydown(keyevent::w));
  EXPECT_TRUE(state->is_keydown(keyevent::a));
}
