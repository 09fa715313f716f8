/*
 * Dispatches hand-made SDL events to an event manager and compares what its receivers were told,
 * line by line. The recorders of a test append to one shared vector, so its order shows both which
 * callbacks ran and how the receivers interleave. A test declares the vector first, then the
 * manager, registers recorders, dispatches, and compares the log with the expected lines. The
 * vector has to outlive the manager, since the recorders it holds write through a reference.
 */
#include "input/eventmanager.hpp"
#include "input/keyevent.hpp"
#include "sdlevents.hpp"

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
  recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void on_quit() override { log_.push_back(name_ + " quit"); }
  void on_keydown(const keyevent& key) override {
    // The event converts to its integer key code, so a press of SDLK_w by recorder "b" is logged
    // as "b down 119". The expected lines build the same number with code().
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
    // fmt prints a float in its shortest form: -2.0f is logged as "-2" and 0.5f as "0.5".
    log_.push_back(fmt::format("{} wheel {} {}", name_, x, y));
  }

private:
  std::string name_;
  // A reference, not a copy: recorders given the same vector share one timeline.
  std::vector<std::string>& log_;
};
} // namespace

TEST(eventmanager, receivers_called_in_registration_order) {
  std::vector<std::string> log;
  eventmanager events;
  events.add_receiver(std::make_shared<recorder>("b", log));
  events.add_receiver(std::make_shared<recorder>("a", log));
  events.add_receiver(std::make_shared<recorder>("c", log));
  // One key-down event makes two callbacks, down and then press, and a receiver gets both before
  // the next receiver gets its first.
  events.dispatch(down(SDLK_w));
  events.dispatch(up(SDLK_w));
  events.dispatch(quit());
  // A second quit is delivered like the first, so the manager may not remember that it has already
  // sent one.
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
  // The same pointer goes in at both ends with another receiver between, which shows that
  // duplicates keep their own places instead of being merged.
  events.add_receiver(twice);
  events.add_receiver(std::make_shared<recorder>("o", log));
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
  // The test keeps no pointer of its own, so the recorder lives on through the manager's share
  // alone.
  events.add_receiver(std::make_shared<recorder>("only", log));
  events.dispatch(quit());
  EXPECT_EQ(log, std::vector<std::string>{"only quit"});
}

TEST(eventmanager, keys_are_delivered_by_key_code_with_repeats) {
  std::vector<std::string> log;
  eventmanager events;
  events.add_receiver(std::make_shared<recorder>("r", log));
  events.dispatch(down(SDLK_a));
  // The second argument marks a key repeat: it is logged as a down without a press.
  events.dispatch(down(SDLK_a, 1));
  // This key was never pressed, yet its release is delivered: releases are not matched with
  // earlier presses.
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
  // The message is built when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST(eventmanager, mouse_events_reach_every_receiver) {
  std::vector<std::string> log;
  eventmanager events;
  events.add_receiver(std::make_shared<recorder>("a", log));
  events.add_receiver(std::make_shared<recorder>("b", log));
  // Button 9 has no SDL name and passes through as its number. A flipped wheel has its signs
  // turned: 1 and 3 arrive as -1 and -3.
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
