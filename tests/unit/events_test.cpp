/*
 * Feeds hand-built SDL events through an event manager and checks what its receivers are told.
 * Recorders turn the calls into text lines in one shared log, which shows both content and order
 * across receivers. A state manager is then registered as a receiver in the same way and asked
 * what is held, and what was pressed or released since its last next_frame. Frame order matters
 * there: next_frame comes before the events of a frame, and the questions come after them. Only
 * one test goes through SDL's real queue; the others dispatch directly.
 */
#include "input/eventmanager.hpp"
#include "input/keyevent.hpp"
#include "input/statemanager.hpp"
#include "sdl.hpp"

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
// Writes every call it gets into a log shared with other recorders, tagged with its own name.
class recorder : public eventreceiver {
public:
  // The log is held by reference and must outlive the calls to the recorder; sharing it is what
  // makes the order between receivers visible.
  recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void on_quit() override { log_.push_back(name_ + " quit"); }
  void on_keydown(const keyevent& key) override {
    log_.push_back(name_ + " down " + std::to_string(int32_t(key)));
  }
  void on_keyup(const keyevent& key) override {
    log_.push_back(name_ + " up " + std::to_string(int32_t(key)));
  }
  void on_keypress(const keyevent& key) override {
    log_.push_back(name_ + " press " + std::to_string(int32_t(key)));
  }
  void on_mousemotion(int32_t x, int32_t y) override {
    log_.push_back(fmt::format("{} motion {} {}", name_, x, y));
  }
  void on_mousedown(mousebutton button) override {
    log_.push_back(fmt::format("{} button down {}", name_, int32_t(button)));
  }
  void on_mouseup(mousebutton button) override {
    log_.push_back(fmt::format("{} button up {}", name_, int32_t(button)));
  }
  void on_mousewheel(float x, float y) override {
    // The format drops a trailing zero fraction, so -2.0f is logged as "-2" and 0.5f as "0.5". The
    // expected lines rely on that.
    log_.push_back(fmt::format("{} wheel {} {}", name_, x, y));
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
  // Q gets A's scan code and the other keys get Q's. A handler reading scan codes would therefore
  // take a press of q for a, which the key code cases would catch.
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

SDL_Event motion(Sint32 x, Sint32 y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}
SDL_Event button(Uint32 type, Uint8 index) {
  SDL_Event event{};
  event.type = type;
  event.button.button = index;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  // A position that no motion event in these tests uses, so a receiver that took the pointer
  // position from button events would give itself away.
  event.button.x = 5;
  event.button.y = 6;
  return event;
}
SDL_Event click(Uint8 index) {
  return button(SDL_MOUSEBUTTONDOWN, index);
}
SDL_Event unclick(Uint8 index) {
  return button(SDL_MOUSEBUTTONUP, index);
}
// The integer fields are what older SDL reported; the precise ones are what is read.
SDL_Event wheel(float x, float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  // No expected wheel value is 7, so reading the integer fields cannot pass by chance.
  event.wheel.x = 7;
  event.wheel.y = 7;
  event.wheel.preciseX = x;
  event.wheel.preciseY = y;
  event.wheel.direction = direction;
  return event;
}
} // namespace

TEST(eventmanager, receivers_called_in_registration_order) {
  std::vector<std::string> log;
  eventmanager events;
  // The names are registered out of alphabetical order, so a sorted container would not produce
  // the expected log.
  events.add_receiver(std::make_shared<recorder>("b", log));
  events.add_receiver(std::make_shared<recorder>("a", log));
  events.add_receiver(std::make_shared<recorder>("c", log));
  // One first press makes two calls, down then press, and a receiver gets both before the next
  // receiver gets either.
  events.dispatch(down(SDLK_w));
  events.dispatch(up(SDLK_w));
  events.dispatch(quit());
  // The second quit must be delivered like the first: dispatch does not go quiet after a quit.
  events.dispatch(quit());
  const std::vector<std::string> expected = {
      "b down " + code(SDLK_w),
      "b press " + code(SDLK_w),
      "a down " + code(SDLK_w),
      "a press " + code(SDLK_w),
      "c down " + code(SDLK_w),
      "c press " + code(SDLK_w),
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
  // The same object is added again with another receiver between. It must keep both places, first
  // and third, rather than be merged into one.
  events.add_receiver(twice);
  events.dispatch(down(SDLK_SPACE));
  events.dispatch(quit());
  const std::vector<std::string> expected = {
      "r down " + code(SDLK_SPACE),
      "r press " + code(SDLK_SPACE),
      "o down " + code(SDLK_SPACE),
      "o press " + code(SDLK_SPACE),
      "r down " + code(SDLK_SPACE),
      "r press " + code(SDLK_SPACE),
      "r quit",
      "o quit",
      "r quit",
  };
  EXPECT_EQ(log, expected);
}

TEST(eventmanager, keeps_its_receivers_alive) {
  std::vector<std::string> log;
  eventmanager events;
  // The temporary pointer is gone after this call, so the manager must own a reference. With a
  // weak one the quit below would reach nobody.
  events.add_receiver(std::make_shared<recorder>("only", log));
  events.dispatch(quit());
  EXPECT_EQ(log, std::vector<std::string>{"only quit"});
}

TEST(eventmanager, keys_are_delivered_by_key_code_with_repeats) {
  std::vector<std::string> log;
  eventmanager events;
  events.add_receiver(std::make_shared<recorder>("r", log));
  events.dispatch(down(SDLK_a));
  // A repeat is delivered as down without press, which is why the log holds two downs for this key
  // but a single press.
  events.dispatch(down(SDLK_a, 1));
  // This key was never pressed, yet its release is passed on: the event manager does not pair
  // releases with presses.
  events.dispatch(up(SDLK_q));
  const std::vector<std::string> expected = {
      "r down " + code(SDLK_a),
      "r press " + code(SDLK_a),
      "r down " + code(SDLK_a),
      "r up " + code(SDLK_q),
  };
  EXPECT_EQ(log, expected);
}

TEST(eventmanager, other_events_are_ignored) {
  std::vector<std::string> log;
  eventmanager events;
  events.add_receiver(std::make_shared<recorder>("r", log));
  const Uint32 types[] = {SDL_WINDOWEVENT,          SDL_TEXTINPUT,     SDL_TEXTEDITING,
                          SDL_KEYMAPCHANGED,        SDL_USEREVENT,     SDL_FINGERDOWN,
                          SDL_CONTROLLERBUTTONDOWN, SDL_JOYAXISMOTION, SDL_DROPFILE};
  for (const Uint32 type : types) {
    SDL_Event event{};
    event.type = type;
    // The key fields overlap the other events' data: make them look like a key press.
    event.key.keysym.sym = SDLK_w;
    events.dispatch(event);
  }
  // The streamed message is evaluated only when the check fails, and then the log has an entry, so
  // front() is never called on an empty log.
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST(eventmanager, mouse_events_reach_every_receiver) {
  std::vector<std::string> log;
  eventmanager events;
  events.add_receiver(std::make_shared<recorder>("a", log));
  events.add_receiver(std::make_shared<recorder>("b", log));
  // The right button is 3 in SDL, and 9 has no SDL name but must pass through unchanged. A flipped
  // wheel has both axes negated, so 1 and 3 arrive as -1 and -3.
  for (const SDL_Event& event : {motion(-3, 700), click(SDL_BUTTON_RIGHT), unclick(9),
                                 wheel(0.5f, -2.0f), wheel(1.0f, 3.0f, SDL_MOUSEWHEEL_FLIPPED)}) {
    events.dispatch(event);
  }
  const std::vector<std::string> expected = {
      "a motion -3 700", "b motion -3 700", "a button down 3", "b button down 3", "a button up 9",
      "b button up 9",   "a wheel 0.5 -2",  "b wheel 0.5 -2",  "a wheel -1 -3",   "b wheel -1 -3",
  };
  EXPECT_EQ(log, expected);
}

TEST(statemanager, key_state_follows_events) {
  // Each case replays its events in order and asks about one key. A repeat alone counts as held,
  // since it still arrives as a down, while a release without a press leaves the key up.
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
    // A new manager and state for each case, so keys held in one cannot leak into the next.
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
  // SDL's event queue has to be running before events can be pushed or polled.
  sdl_init init(SDL_INIT_EVENTS);
  eventmanager events;
  const auto state = std::make_shared<statemanager>();
  events.add_receiver(state);
  SDL_Event pushed[] = {down(SDLK_w), down(SDLK_a), up(SDLK_w)};
  for (auto& event : pushed) {
    // SDL returns 1 for a queued event, 0 for a filtered one and a negative value on error, so
    // comparing with 1 rules out both failures.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  int drained = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    events.dispatch(event);
    ++drained;
  }
  // SDL may queue events of its own, so the count is only a lower bound; it proves that the three
  // pushed events came through.
  EXPECT_GE(drained, 3);
  // The queue keeps its order: w down, a down, w up. Once it is drained w is released and a is
  // still held, although both were pressed in the same drain.
  EXPECT_FALSE(state->is_keydown(keyevent::w));
  EXPECT_TRUE(state->is_keydown(keyevent::a));
}

// A state manager fed frames of events through an event manager, next_frame before each.
std::shared_ptr<statemanager> fed(const std::vector<std::vector<SDL_Event>>& frames) {
  // The event manager lives only for this call. The returned pointer keeps the state alive, and no
  // further events reach it.
  eventmanager events;
  const auto state = std::make_shared<statemanager>();
  events.add_receiver(state);
  for (const auto& frame : frames) {
    // Clearing before the events, not after, leaves the last frame's presses and releases readable
    // on return. An empty last frame still clears: {down}, {} ends held but not pressed.
    state->next_frame();
    for (const auto& event : frame) {
      events.dispatch(event);
    }
  }
  return state;
}

// What went down and up since next_frame: each case is frames of events, and the state asked
// after the last.
TEST(statemanager, presses_and_releases_last_until_the_next_frame) {
  // Pressed and released record that something happened in the frame, while held is the state at
  // its end. With w down in frame one, then up and down in frame two, all three are true; a tap
  // within one frame gives pressed and released but not held. A release counts even if no press
  // was seen.
  const struct {
    const char* name;
    std::vector<std::vector<SDL_Event>> frames;
    bool pressed;
    bool released;
    bool held;
  } cases[] = {
      {"nothing", {{}}, false, false, false},
      {"pressed", {{down(SDLK_w)}}, true, false, true},
      {"tap within a frame", {{down(SDLK_w), up(SDLK_w)}}, true, true, false},
      {"held into the next frame", {{down(SDLK_w)}, {}}, false, false, true},
      {"repeats are no press",
       {{down(SDLK_w)}, {down(SDLK_w, 1), down(SDLK_w, 1)}},
       false,
       false,
       true},
      {"released in a later frame", {{down(SDLK_w)}, {up(SDLK_w)}}, false, true, false},
      {"released then pressed again",
       {{down(SDLK_w)}, {up(SDLK_w), down(SDLK_w)}},
       true,
       true,
       true},
      {"two taps in a frame",
       {{down(SDLK_w), up(SDLK_w), down(SDLK_w), up(SDLK_w)}},
       true,
       true,
       false},
      {"released, never seen down", {{up(SDLK_w)}}, false, true, false},
      {"another key", {{down(SDLK_q), up(SDLK_q)}}, false, false, false},
      {"by key code, not scan code", {{down(SDLK_q)}}, false, false, false},
      {"quit leaves them", {{down(SDLK_w), quit()}}, true, false, true},
  };
  for (const auto& c : cases) {
    const auto state = fed(c.frames);
    const auto w = keyevent::w;
    // All cases ask about w, so those that send only q events must report nothing.
    EXPECT_EQ(state->is_keypressed(w), c.pressed) << c.name;
    EXPECT_EQ(state->is_keyreleased(w), c.released) << c.name;
    EXPECT_EQ(state->is_keydown(w), c.held) << c.name;
  }
}

TEST(statemanager, mouse_buttons_position_and_wheel) {
  const struct {
    const char* name;
    std::vector<std::vector<SDL_Event>> frames;
    // Wider than the 8-bit index an event carries, so that impossible indices can be asked for.
    // Narrowed to 8 bits, 256 would become 0 and -1 would become 255. Those cases press exactly
    // these buttons, so a lookup that truncates would wrongly answer true.
    int32_t asked;
    bool down;
    bool pressed;
    bool released;
  } cases[] = {
      {"nothing", {{}}, SDL_BUTTON_LEFT, false, false, false},
      {"clicked", {{click(SDL_BUTTON_LEFT)}}, SDL_BUTTON_LEFT, true, true, false},
      {"click within a frame",
       {{click(SDL_BUTTON_X2), unclick(SDL_BUTTON_X2)}},
       SDL_BUTTON_X2,
       false,
       true,
       true},
      {"held into the next frame",
       {{click(SDL_BUTTON_RIGHT)}, {}},
       SDL_BUTTON_RIGHT,
       true,
       false,
       false},
      {"released later",
       {{click(SDL_BUTTON_MIDDLE)}, {unclick(SDL_BUTTON_MIDDLE)}},
       SDL_BUTTON_MIDDLE,
       false,
       false,
       true},
      {"another button", {{click(SDL_BUTTON_LEFT)}}, SDL_BUTTON_RIGHT, false, false, false},
      {"the highest index", {{click(255)}}, 255, true, true, false},
      // Indices no event can carry.
      {"index 256", {{click(0), click(255)}}, 256, false, false, false},
      {"negative index", {{click(255)}}, -1, false, false, false},
      {"index 0", {{click(0)}}, 0, true, true, false},
  };
  for (const auto& c : cases) {
    const auto state = fed(c.frames);
    const auto b = static_cast<mousebutton>(c.asked);
    EXPECT_EQ(state->is_mousedown(b), c.down) << c.name;
    EXPECT_EQ(state->is_mousepressed(b), c.pressed) << c.name;
    EXPECT_EQ(state->is_mousereleased(b), c.released) << c.name;
  }

  // The rest uses one state across several events without a next_frame between them, because wheel
  // movement is expected to add up within a frame while the position keeps just the latest motion.
  eventmanager events;
  const auto state = std::make_shared<statemanager>();
  events.add_receiver(state);
  // Before any motion event the position reads as zero.
  EXPECT_EQ(state->mouse_position().x, 0);
  events.dispatch(motion(10, 20));
  events.dispatch(motion(-4, 30));
  // A button event's own position is not the pointer's latest: motion events come with it.
  events.dispatch(click(SDL_BUTTON_LEFT));
  // The second event is flipped and therefore subtracts: 0.25 - 0.5 = -0.25 across and 1 - 2 = -1
  // down the other axis. Keeping only the last event would give -0.5 and -2.
  events.dispatch(wheel(0.25f, 1.0f));
  events.dispatch(wheel(0.5f, 2.0f, SDL_MOUSEWHEEL_FLIPPED));
  EXPECT_EQ(state->mouse_position().x, -4);
  EXPECT_EQ(state->mouse_position().y, 30);
  EXPECT_FLOAT_EQ(state->mouse_wheel().x, -0.25f);
  EXPECT_FLOAT_EQ(state->mouse_wheel().y, -1.0f);
  // A new frame resets the wheel sums, but not the pointer position or the held left button, which
  // last until an event changes them.
  state->next_frame();
  EXPECT_FLOAT_EQ(state->mouse_wheel().x, 0.0f);
  EXPECT_FLOAT_EQ(state->mouse_wheel().y, 0.0f);
  EXPECT_EQ(state->mouse_position().x, -4);
  EXPECT_TRUE(state->is_mousedown(mousebutton::left));
}
