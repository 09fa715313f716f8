#include "game.hpp"
#include "physics/body.hpp"
#include "physics/world.hpp"
#include "support.hpp"
#include "world/entitymanager.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace {
// A ground 640 wide at y 400 and a 20 x 20 box dropped from above it, in a world of 32 pixels a
// metre with gravity 320 pixels/s² down. The entities show nothing: each body is centred on its
// entity's corner.
struct drop {
  entitymanager entities;
  world w{0, 320, 32};
  std::shared_ptr<entity> box = listed(110, 10);
  std::shared_ptr<entity> ground = listed(320, 410);
  std::shared_ptr<body> falling = w.add_body(box, bodykind::dynamic);

  drop() {
    falling->add_box("test", 20, 20, {}, {});
    w.add_body(ground, bodykind::fixed)->add_box("test", 640, 20, {}, {});
  }
  std::shared_ptr<entity> listed(int x, int y) {
    auto e = entities.create("physics");
    entities.add(e);
    e->set_x(x);
    e->set_y(y);
    return e;
  }
};

TEST(physics, the_same_steps_run_at_every_frame_rate) {
  struct frame_rate {
    double delta;
    int frames;
  };
  // Two seconds of frames each.
  const frame_rate rates[] = {{1.0 / 60, 120}, {1.0 / 30, 60}, {1.0 / 144, 288}, {0.1, 20}};
  drop reference;
  reference.w.step(120);
  for (const auto& [delta, frames] : rates) {
    SCOPED_TRACE(delta);
    stdout_capture quiet;
    drop d;
    for (int i = 0; i < frames; ++i) {
      d.w.advance(delta);
    }
    EXPECT_EQ(d.w.steps(), 120u);
    EXPECT_EQ(d.falling->x("test"), reference.falling->x("test"));
    EXPECT_EQ(d.falling->y("test"), reference.falling->y("test"));
  }
}

TEST(physics, a_long_frame_runs_at_most_eight_steps_and_the_game_slows_down) {
  stdout_capture quiet;
  drop d;
  d.w.advance(0.25);
  EXPECT_EQ(d.w.steps(), 8u);
  d.w.advance(0.0);
  EXPECT_EQ(d.w.steps(), 8u);
}

TEST(physics, entities_show_their_body_between_its_last_two_steps) {
  stdout_capture quiet;
  drop d;
  d.w.step(30);
  const double before = d.falling->y("test");
  // One step, none of the next: the entity shows where the body was before it.
  d.w.advance(1.0 / 60);
  const double after = d.falling->y("test");
  EXPECT_LT(before + 1, after);
  EXPECT_EQ(d.box->get_y(), std::lround(before));
  d.w.advance(0.5 / 60);
  EXPECT_EQ(d.box->get_y(), std::lround((before + after) / 2));
  EXPECT_EQ(d.box->get_x(), 110);
}

TEST(physics, an_entity_that_leaves_the_game_takes_its_body) {
  stdout_capture quiet;
  drop d;
  d.entities.remove(d.box);
  d.w.advance(1.0 / 60);
  EXPECT_TRUE(d.falling->destroyed());
  EXPECT_EQ(d.w.body_count(), 1u);
  EXPECT_EQ(d.falling->get_entity(), nullptr);
}
} // namespace
