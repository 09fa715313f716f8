/*
 * Feeds hand-made SDL events through an eventmanager to a statemanager registered as its receiver,
 * then checks what the state answers about keys, mouse buttons, pointer and wheel. Events are
 * mostly dispatched directly, with no SDL set-up; one test sends them through SDL's own queue
 * instead. Tests about single frames build their state with a helper that calls next_frame before
 * each frame's events, so the answers read afterwards describe the last frame. Held keys and
 * buttons and the pointer position outlive next_frame, while presses, releases and wheel movement
 * are cleared by it.
 */
#include "input/eventmanager.hpp"
#include "input/keyevent.hpp"
#include "input/statemanager.hpp"
#include "sdl.hpp"
#include "sdlevents.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

TEST(statemanager, key_state_follows_events) {
  const struct {
    const char* name;
    std::vector<SDL_Event> events;
    // May differ from the keys in the events: rows about another key check that its events leave
    // this one alone.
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
    // A fresh manager and state for each row, so a key left held by one row cannot satisfy the
    // next.
    eventmanager events;
    const auto state = std::make_shared<statemanager>();
    events.add_receiver(state);
    // next_frame is not called here: held state has to follow from the events alone.
    for (const auto& event : c.events) {
      events.dispatch(event);
    }
    EXPECT_EQ(state->is_keydown(keyevent(c.asked)), c.held) << c.name;
  }
}

TEST(statemanager, press_and_release_in_one_drain_reads_released) {
  // SDL's event queue has to be running before SDL_PushEvent; declared first, it is also shut down
  // last.
  sdl_init init(SDL_INIT_EVENTS);
  eventmanager events;
  const auto state = std::make_shared<statemanager>();
  events.add_receiver(state);
  SDL_Event pushed[] = {down(SDLK_w), down(SDLK_a), up(SDLK_w)};
  for (auto& event : pushed) {
    // 1 means queued; 0 would mean that an event filter dropped it, and a negative value an error.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  int drained = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    events.dispatch(event);
    ++drained;
  }
  // At least, not exactly, three: SDL may queue events of its own after set-up, and the loop
  // dispatches those too.
  EXPECT_GE(drained, 3);
  // The state shows where the drain ended, not what passed through it: w went down and up again, a
  // only went down.
  EXPECT_FALSE(state->is_keydown(keyevent::w));
  EXPECT_TRUE(state->is_keydown(keyevent::a));
}

// A state manager fed frames of events through an event manager, next_frame before each.
std::shared_ptr<statemanager> fed(const std::vector<std::vector<SDL_Event>>& frames) {
  // Lives only for this call; the returned pointer keeps the state alive for the queries that
  // follow.
  eventmanager events;
  const auto state = std::make_shared<statemanager>();
  events.add_receiver(state);
  for (const auto& frame : frames) {
    // Comes before the events, not after, so that the last frame's presses and releases are still
    // there on return. An empty last frame therefore leaves only what is held.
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
  const struct {
    const char* name;
    std::vector<std::vector<SDL_Event>> frames;
    // Not exclusive with released: for {down}, {up, down} the second next_frame clears the first
    // press, then up sets released and down sets pressed and held, so all three are true.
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
    // Every row asks about w, so rows that only send q expect false three times.
    const auto w = keyevent::w;
    EXPECT_EQ(state->is_keypressed(w), c.pressed) << c.name;
    EXPECT_EQ(state->is_keyreleased(w), c.released) << c.name;
    EXPECT_EQ(state->is_keydown(w), c.held) << c.name;
  }
}

TEST(statemanager, mouse_buttons_position_and_wheel) {
  const struct {
    const char* name;
    std::vector<std::vector<SDL_Event>> frames;
    // Wider than the Uint8 index of a button event, so rows can ask for 256 and -1. Cut to 8 bits
    // these would become 0 and 255, which are the buttons those rows click, so a lookup that
    // narrows the index would wrongly report a hit.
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

  // The rest checks pointer and wheel on one state, with events sent before any next_frame.
  eventmanager events;
  const auto state = std::make_shared<statemanager>();
  events.add_receiver(state);
  EXPECT_EQ(state->mouse_position().x, 0);
  events.dispatch(motion(10, 20));
  // Positions are absolute, so this replaces (10, 20) rather than adding to it, and a negative
  // coordinate is kept as it is.
  events.dispatch(motion(-4, 30));
  // A button event's own position is not the pointer's latest: motion events come with it.
  events.dispatch(click(SDL_BUTTON_LEFT));
  // Wheel movement adds up within a frame, and a flipped event counts negated: x is 0.25 - 0.5 =
  // -0.25 and y is 1 - 2 = -1. Reading the integer fields, 7 in both events, would give other
  // sums.
  events.dispatch(wheel(0.25f, 1.0f));
  events.dispatch(wheel(0.5f, 2.0f, SDL_MOUSEWHEEL_FLIPPED));
  EXPECT_EQ(state->mouse_position().x, -4);
  EXPECT_EQ(state->mouse_position().y, 30);
  EXPECT_FLOAT_EQ(state->mouse_wheel().x, -0.25f);
  EXPECT_FLOAT_EQ(state->mouse_wheel().y, -1.0f);
  state->next_frame();
  EXPECT_FLOAT_EQ(state->mouse_wheel().x, 0.0f);
  EXPECT_FLOAT_EQ(state->mouse_wheel().y, 0.0f);
  EXPECT_EQ(state->mouse_position().x, -4);
  EXPECT_TRUE(state->is_mousedown(mousebutton::left));
}
