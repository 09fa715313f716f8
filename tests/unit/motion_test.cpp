/*
 * Checks entity motion and particle emission by stepping simulated frames and comparing the
 * resulting state with values worked out by hand. Motion tests build a fresh scene, spawn entities
 * into its manager, set rates, tweens, lifetimes or leaders through the entity's motion, then run
 * frames; only those frames move anything, so the setup must come before the run. Frame count
 * times frame length gives the simulated time, with no real clock involved. The emitter test needs
 * no manager and steps its emitter directly.
 */
#include "support.hpp"
#include "world/entitymanager.hpp"
#include "world/motion.hpp"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {
using property = motion::property;
using ease = motion::ease;

// Entities with motion in a manager of their own, advanced by a fixed frame length.
struct scene {
  entitymanager manager;

  // Creating an entity and adding it are two steps, and the frame passes run on the manager that
  // it was added to. The returned pointer shares ownership, so a test can still read an entity
  // after the manager has removed it.
  std::shared_ptr<entity> spawn() {
    auto e = manager.create("moving");
    manager.add(e);
    return e;
  }
  // `frames` frames of `dt` seconds: the passes around the (empty) update pass.
  void run(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
      manager.advance(dt);
      manager.update();
      manager.settle(dt);
    }
  }
  bool listed(const std::shared_ptr<entity>& e) const {
    for (const auto& each : manager.entities()) {
      if (each == e) {
        return true;
      }
    }
    return false;
  }
};

// Passed as the caller's name to the motion setters; it comes back in brackets at the head of
// their error messages, as in "[test] rate out of range".
const char* const call = "test";
} // namespace

TEST(motion, rates_keep_exact_values_at_any_frame_rate) {
  struct rate_case {
    const char* what;
    std::function<void(motion&)> start;
    int frames;
    double dt;
    int x, y;
    double angle;
    int alpha;
  };
  // Falling ends at 51, not the 50 of the continuous formula, because speed grows before it is
  // applied: frame k adds 100 * 0.02 * k * 0.02 = 0.04k, and 0.04 * 1275 = 51. The slow cases need
  // a fraction carried between frames: 0.5 / 144 of a pixel rounded away each frame would never
  // reach 1. The saturating case asks for 1e9 * 10, far beyond an int.
  const rate_case cases[] = {
      {"half a pixel a second at 144 Hz", [](motion& m) { m.set_rate(property::x, 0.5, call); },
       288, 1.0 / 144, 1, 0, 0, 255},
      {"half a pixel a second at 30 Hz", [](motion& m) { m.set_rate(property::x, 0.5, call); }, 60,
       1.0 / 30, 1, 0, 0, 255},
      {"leftwards", [](motion& m) { m.set_rate(property::x, -30, call); }, 30, 1.0 / 60, -15, 0, 0,
       255},
      {"falling", [](motion& m) { m.set_acceleration(0, 100, call); }, 50, 0.02, 0, 51, 0, 255},
      {"turning", [](motion& m) { m.set_rate(property::angle, 90, call); }, 60, 1.0 / 60, 0, 0, 90,
       255},
      {"fading stops at 0", [](motion& m) { m.set_rate(property::alpha, -100, call); }, 180,
       1.0 / 60, 0, 0, 0, 0},
      {"a slow fade does not round away", [](motion& m) { m.set_rate(property::alpha, -10, call); },
       144, 1.0 / 144, 0, 0, 0, 245},
      {"a position saturates at the integers' end",
       [](motion& m) { m.set_rate(property::x, motion::max_rate, call); }, 10, 1, 2147483647, 0, 0,
       255},
  };
  for (const auto& c : cases) {
    scene s;
    auto e = s.spawn();
    c.start(*e->motion());
    s.run(c.frames, c.dt);
    EXPECT_EQ(e->get_x(), c.x) << c.what;
    EXPECT_EQ(e->get_y(), c.y) << c.what;
    // The angle keeps its fraction and is a sum of 60 inexact steps, hence the tolerance; the
    // integer properties must match exactly.
    EXPECT_NEAR(e->get_angle(), c.angle, 1e-9) << c.what;
    EXPECT_EQ(e->get_alpha(), c.alpha) << c.what;
  }
}

TEST(motion, scale_and_colour_rates_stop_at_their_bounds) {
  scene s;
  auto e = s.spawn();
  e->motion()->set_rate(property::scale, 1, call);
  e->motion()->set_rate(property::red, -255, call);
  e->motion()->set_rate(property::green, 1000, call);
  // Half a second takes scale from 1 to 1.5 and red from 255 to 127.5, which reads back as 128.
  // Green already starts at its upper bound, so its rate has no visible effect.
  s.run(30, 1.0 / 60);
  EXPECT_NEAR(e->get_scale(), 1.5, 1e-9);
  EXPECT_EQ(e->get_red(), 128);
  EXPECT_EQ(e->get_green(), 255);
  e->motion()->set_rate(property::scale, -motion::max_rate, call);
  s.run(1, 1.0 / 60);
  EXPECT_EQ(e->get_scale(), 0.0);
}

TEST(motion, tweens_follow_their_curve_and_end_exactly_at_the_target) {
  // Values at half time on the way from 0 to 100. The bounce gives 0.765625, read as 77, and the
  // elastic curve gives about 1.0156, read as 102: a tween may pass its target midway, so
  // positions must not be clamped to it.
  const std::pair<ease, int> halfway[] = {
      {ease::linear, 50},       {ease::in_quad, 25},    {ease::out_quad, 75},
      {ease::in_out_cubic, 50}, {ease::out_bounce, 77}, {ease::out_elastic, 102},
  };
  for (const auto& [how, at_half] : halfway) {
    scene s;
    auto e = s.spawn();
    e->motion()->tween(property::x, 100, 1, how, call);
    s.run(30, 1.0 / 60);
    EXPECT_EQ(e->get_x(), at_half) << static_cast<int>(how);
    EXPECT_TRUE(e->motion()->tweening(property::x));
    // One frame more than the remaining 30, since sixty additions of 1/60 may sum to just under 1
    // second and leave the tween unfinished.
    s.run(31, 1.0 / 60);
    EXPECT_EQ(e->get_x(), 100) << static_cast<int>(how);
    EXPECT_FALSE(e->motion()->tweening());
  }
}

TEST(motion, a_tween_of_no_time_lands_in_the_next_frame) {
  scene s;
  auto e = s.spawn();
  e->set_alpha(10);
  // A zero duration leaves no elapsed fraction to divide out, so the first frame has to take the
  // target value directly.
  e->motion()->tween(property::alpha, 200, 0, ease::linear, call);
  s.run(1, 1.0 / 60);
  EXPECT_EQ(e->get_alpha(), 200);
}

TEST(motion, what_a_script_assigns_wins_over_motion) {
  scene s;
  auto mover = s.spawn();
  mover->motion()->set_rate(property::x, 60, call);
  s.run(30, 1.0 / 60);
  EXPECT_EQ(mover->get_x(), 30);
  // As a callback would: motion goes on from there, its fraction dropped.
  mover->set_x(500);
  s.run(30, 1.0 / 60);
  EXPECT_EQ(mover->get_x(), 530);

  auto tweened = s.spawn();
  tweened->motion()->tween(property::y, 100, 1, ease::linear, call);
  s.run(30, 1.0 / 60);
  // Unlike a rate, which carries on from the assigned value, a tween is cancelled by an assignment
  // to its property: y stays at 7 and does not resume towards 100.
  tweened->set_y(7);
  s.run(30, 1.0 / 60);
  EXPECT_EQ(tweened->get_y(), 7);
  EXPECT_FALSE(tweened->motion()->tweening(property::y));
}

TEST(motion, lifetimes_destroy_their_entities_and_keep_the_others_in_order) {
  scene s;
  std::vector<std::shared_ptr<entity>> all;
  for (int i = 0; i < 300; ++i) {
    all.push_back(s.spawn());
    if (i % 3 != 0) {
      all.back()->motion()->set_lifetime(0.5, call);
    }
  }
  // 29 frames are about 0.483 s, short of the 0.5 s lifetime; two more pass it with a frame to
  // spare for rounding. Of 300 entities the 100 whose index divides by 3 have no lifetime, so
  // survivor i must be all[i * 3].
  s.run(29, 1.0 / 60);
  EXPECT_EQ(s.manager.entities().size(), 300u);
  s.run(2, 1.0 / 60);
  ASSERT_EQ(s.manager.entities().size(), 100u);
  for (size_t i = 0; i < 100; ++i) {
    EXPECT_EQ(s.manager.entities()[i], all[i * 3]);
  }
  EXPECT_FALSE(all[1]->listed());
  // A destroyed entity moves no more and keeps no motion.
  EXPECT_EQ(all[1]->motion(), nullptr);
  EXPECT_EQ(all[1]->motion_state(), nullptr);
}

TEST(motion, an_entity_destroyed_mid_tween_stops_and_its_motion_goes) {
  scene s;
  auto e = s.spawn();
  e->motion()->tween(property::x, 100, 1, ease::linear, call);
  e->motion()->set_rate(property::angle, 90, call);
  s.run(30, 1.0 / 60);
  s.manager.remove(e);
  s.run(30, 1.0 / 60);
  EXPECT_EQ(e->get_x(), 50);
  EXPECT_EQ(e->motion_state(), nullptr);
}

TEST(motion, followers_track_their_leader_until_it_is_destroyed) {
  scene s;
  auto leader = s.spawn();
  auto follower = s.spawn();
  leader->motion()->set_rate(property::x, 60, call);
  follower->motion()->follow(leader, 10, -5);
  s.run(30, 1.0 / 60);
  // The leader is at 30 after this same frame, so 30 + 10 = 40 also shows that the follower does
  // not lag a frame behind, which would give 39.
  EXPECT_EQ(follower->get_x(), 40);
  EXPECT_EQ(follower->get_y(), -5);
  // The test still holds the leader here, so following has to end on removal from the manager, not
  // only when the pointer expires.
  s.manager.remove(leader);
  s.run(30, 1.0 / 60);
  EXPECT_EQ(follower->get_x(), 40);
  EXPECT_FALSE(follower->motion()->settles());
  // The leader freed outright: the same.
  auto second = s.spawn();
  follower->motion()->follow(second, 1, 1);
  s.run(1, 1.0 / 60);
  s.manager.remove(second);
  second.reset();
  s.run(1, 1.0 / 60);
  EXPECT_EQ(follower->get_x(), 1);
}

TEST(motion, bad_numbers_are_refused_and_change_nothing) {
  const double nan = std::nan("");
  const double inf = INFINITY;
  struct refusal {
    std::function<void(motion&)> change;
    const char* message;
  };
  // NaN compares false with both bounds, so a check that only looks for values below or above the
  // range would let it through.
  const refusal cases[] = {
      {[&](motion& m) { m.set_rate(property::x, nan, call); },
       "[test] rate out of range: nan, expected a number from -1000000000 to 1000000000"},
      {[&](motion& m) { m.set_rate(property::angle, -inf, call); },
       "[test] rate out of range: -inf, expected a number from -1000000000 to 1000000000"},
      {[&](motion& m) { m.set_acceleration(1, 1e10, call); },
       "[test] acceleration out of range: 10000000000, expected a number from -1000000000 to "
       "1000000000"},
      {[&](motion& m) { m.set_lifetime(-1, call); },
       "[test] lifetime out of range: -1, expected a number from 0 to 1000000000"},
      {[&](motion& m) { m.tween(property::x, 1, nan, ease::linear, call); },
       "[test] duration out of range: nan, expected a number from 0 to 1000000000"},
      {[&](motion& m) { m.tween(property::x, inf, 1, ease::linear, call); },
       "[test] target out of range: inf, expected a number from -1e+18 to 1e+18"},
  };
  for (const auto& [change, message] : cases) {
    scene s;
    auto e = s.spawn();
    EXPECT_EQ(message_of([&] { change(*e->motion()); }), message);
    // Frames run after the refusal would reveal a value stored before the error was raised: a
    // moved x, a turned angle or an expired lifetime.
    s.run(10, 1.0 / 60);
    EXPECT_EQ(e->get_x(), 0) << message;
    EXPECT_EQ(e->get_angle(), 0) << message;
    EXPECT_TRUE(e->listed()) << message;
  }
}

TEST(emitter, particles_alive_follow_rate_life_and_bounds) {
  struct emission {
    const char* what;
    double rate;
    uint32_t max;
    float life;
    uint32_t burst;
    size_t budget;
    int frames;
    size_t alive;
  };
  const emission cases[] = {
      {"a second of 120 a second", 120, 1000, 10, 0, 100000, 60, 120},
      {"no more than the maximum", 1e7, 50, 10, 0, 100000, 60, 50},
      {"no more than the budget", 1e7, 1000, 10, 0, 10, 60, 10},
      {"half a second of life", 120, 1000, 0.5f, 0, 100000, 120, 60},
      {"a burst within the maximum", 0, 300, 10, 1000, 100000, 1, 300},
      {"a burst that ends its life", 0, 300, 0.1f, 100, 100000, 7, 0},
  };
  for (const auto& c : cases) {
    emitter::settings s;
    s.rate = c.rate;
    s.max = c.max;
    // Equal ends make the lifetime constant, so the live count can be predicted: 120 a second
    // living 0.5 s settles at 60. The burst of 0.1 s is gone after 7 frames, about 0.117 s.
    s.life = {c.life, c.life};
    s.speed = {10, 20};
    emitter e(s, 1);
    size_t budget = c.budget;
    e.burst(c.burst, {0, 0}, budget);
    for (int i = 0; i < c.frames; ++i) {
      e.step(1.0f / 60, {0, 0}, {5, 5}, budget);
    }
    // One particle of slack covers float rounding of the 1/60 step, which can shift a birth or a
    // death by a frame.
    EXPECT_NEAR(static_cast<double>(e.count()), static_cast<double>(c.alive), 1.0) << c.what;
  }
}
