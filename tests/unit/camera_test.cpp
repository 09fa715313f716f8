// The camera: what the draw pass shows through it, what it leaves alone, what it skips as out of
// view, its conversions and the values it refuses.
#include "graphics/camera.hpp"
#include "scene.hpp"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {
// A scene with a camera on its renderer, which a frame draws through or not.
struct viewed : scene {
  camera view{sdl.renderer()};

  std::shared_ptr<entity> rect(int x, int y, int w, int h, colour c) {
    auto e = spawn();
    e->set_rect(w, h);
    e->set_x(x);
    e->set_y(y);
    e->set_red(uint8_t(c.r));
    e->set_green(uint8_t(c.g));
    e->set_blue(uint8_t(c.b));
    return e;
  }

  std::vector<uint32_t> frame(bool through_camera) {
    sdl.clear();
    if (through_camera) {
      manager.draw(view);
    } else {
      manager.draw();
    }
    sdl.read_back();
    return pixels();
  }
};
} // namespace

TEST(camera, unmoved_draws_every_look_as_without_one) {
  const std::function<void(viewed&)> worlds[] = {
      [](viewed& s) {
        auto e = s.spawn("images/corners.avif");
        e->set_x(-7);
        e->set_y(9);
        e->set_angle(33);
        e->set_alpha(200);
      },
      [](viewed& s) {
        auto e = s.spawn("images/corners.avif");
        e->set_source(32, 0, 32, 16);
        e->set_scale(1.5);
        e->set_x(40);
        e->set_y(30);
        e->set_angle(-12);
      },
      [](viewed& s) {
        s.rect(5, 6, 21, 11, {255, 128, 0})->set_angle(45);
        s.rect(100, 80, 50, 50, {0, 0, 255})->set_layer(3);
      },
  };
  for (const auto& arrange : worlds) {
    viewed s;
    arrange(s);
    const auto plain = s.frame(false);
    EXPECT_EQ(s.frame(true), plain);
  }
}

TEST(camera, moved_zoomed_and_turned) {
  struct scenario {
    const char* name;
    std::function<void(camera&)> aim;
    std::initializer_list<sample> samples;
  };
  // A 20 x 10 red rectangle at (54, 43): its centre is the view's (64, 48).
  const scenario scenarios[] = {
      {"moved right: the world goes left",
       [](camera& c) { c.set_x(c.x() + 30); },
       {{24, 43, red}, {43, 52, red}, {44, 48, black}, {54, 48, black}}},
      {"moved down: the world goes up",
       [](camera& c) { c.set_y(c.y() + 20); },
       {{54, 23, red}, {73, 32, red}, {64, 33, black}, {64, 43, black}}},
      {"zoomed twice about the view's centre",
       [](camera& c) { c.set_zoom(2); },
       {{44, 38, red}, {83, 57, red}, {43, 48, black}, {84, 48, black}, {64, 37, black}}},
      {"zoomed to a half",
       [](camera& c) { c.set_zoom(0.5); },
       {{59, 46, red}, {68, 49, red}, {58, 48, black}, {69, 48, black}}},
      {"turned a quarter: upright",
       [](camera& c) { c.set_angle(90); },
       {{64, 39, red}, {64, 57, red}, {58, 48, black}, {70, 48, black}}},
      {"sub-pixel position under zoom",
       [](camera& c) {
         c.set_zoom(4);
         c.set_x(c.x() + 0.25);
       },
       // The left edge at 64 + (54 - 64.25) * 4 = 23.
       {{23, 48, red}, {22, 48, black}}},
  };
  for (const auto& [name, aim, samples] : scenarios) {
    viewed s;
    s.rect(54, 43, 20, 10, red);
    aim(s.view);
    s.frame(true);
    expect_samples(s, samples, name);
  }
}

TEST(camera, fixed_layers_stay_where_they_are) {
  viewed s;
  s.rect(0, 0, 10, 10, green)->set_layer(7);
  s.rect(0, 0, 10, 10, red);
  s.view.set_fixed(7, true);
  s.view.set_x(s.view.x() - 50);
  s.frame(true);
  // The world's rectangle moved right by 50, the fixed one stayed, drawn over it in its layer.
  EXPECT_TRUE(s.sdl.at(5, 5, green));
  EXPECT_TRUE(s.sdl.at(55, 5, red));
  s.view.set_fixed(7, false);
  s.frame(true);
  EXPECT_TRUE(s.sdl.at(5, 5, black));
  EXPECT_TRUE(s.sdl.at(55, 5, green));
  EXPECT_FALSE(s.view.is_fixed(7));
}

TEST(camera, places_what_touches_the_view_and_skips_the_rest) {
  struct scenario {
    const char* name;
    double x, y, angle;
    int w, h;
    double scale;
    bool drawn;
  };
  // The view is 128 x 96; the camera is unmoved but for the rows' own zoom of 1.
  const scenario scenarios[] = {
      {"inside", 10, 10, 0, 8, 8, 1, true},
      {"one pixel in from the left", -7, 10, 0, 8, 8, 1, true},
      {"just past the left", -9, 10, 0, 8, 8, 1, false},
      {"just past the right", 129, 10, 0, 8, 8, 1, false},
      {"just past the bottom", 10, 97, 0, 8, 8, 1, false},
      {"far away", 1e7, -1e7, 0, 8, 8, 1, false},
      // A long thin bar whose centre lies outside but whose turned end reaches in.
      {"turned into the view", -60, 40, 30, 100, 2, 1, true},
      {"scaled into the view", -20, 40, 0, 10, 10, 5, true},
      {"scaled out of the view", -20, 40, 0, 10, 10, 1, false},
  };
  viewed s;
  const camera::frame view = s.view.begin_frame();
  for (const auto& [name, x, y, angle, w, h, scale, drawn] : scenarios) {
    EXPECT_EQ(view.place(x, y, angle, ::size(w, h), scale).has_value(), drawn) << name;
  }
}

TEST(camera, a_turned_bar_reaching_in_is_drawn) {
  viewed s;
  // Centre (-10, 41), outside the view; turned 30 degrees its right end reaches (33, 66), and it
  // crosses x 30 at y 64.
  auto e = s.rect(-60, 40, 100, 2, red);
  e->set_angle(30);
  const auto plain = s.frame(false);
  EXPECT_TRUE(s.sdl.at(30, 64, red, 60));
  EXPECT_EQ(s.frame(true), plain);
}

TEST(camera, window_and_world_convert_both_ways) {
  struct scenario {
    double x, y, zoom, angle;
  };
  const scenario scenarios[] = {
      {64, 48, 1, 0}, {500, -300, 1, 0}, {10, 20, 3, 0}, {10, 20, 0.25, 45}, {-1e6, 1e6, 2, -170}};
  for (const auto& [x, y, zoom, angle] : scenarios) {
    viewed s;
    s.view.set_x(x);
    s.view.set_y(y);
    s.view.set_zoom(zoom);
    s.view.set_angle(angle);
    // The view's centre shows the camera's point.
    const spot centre = s.view.to_world(64, 48);
    EXPECT_NEAR(centre.x, x, 1e-6);
    EXPECT_NEAR(centre.y, y, 1e-6);
    const spot there = s.view.to_view(s.view.to_world(3, 90).x, s.view.to_world(3, 90).y);
    EXPECT_NEAR(there.x, 3, 1e-6);
    EXPECT_NEAR(there.y, 90, 1e-6);
  }
  // What the draw pass puts at a window pixel is what to_world names there.
  viewed s;
  s.rect(200, 100, 4, 4, red);
  s.view.set_x(210);
  s.view.set_y(90);
  s.view.set_zoom(2);
  s.frame(true);
  const spot pixel = s.view.to_view(202, 102);
  EXPECT_TRUE(s.sdl.at(int(pixel.x), int(pixel.y), red));
  const spot back = s.view.to_world(pixel.x, pixel.y);
  EXPECT_NEAR(back.x, 202, 1e-9);
}

TEST(camera, refuses_what_it_cannot_show) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct scenario {
    std::function<void(camera&)> act;
    const char* expected;
  };
  const scenario scenarios[] = {
      {[&](camera& c) { c.set_zoom(0); },
       "[Camera.zoom] zoom out of range: 0, expected a number from 0.0009765625 to 1024"},
      {[&](camera& c) { c.set_zoom(nan); },
       "[Camera.zoom] zoom out of range: nan, expected a number from 0.0009765625 to 1024"},
      {[&](camera& c) { c.set_zoom(inf); },
       "[Camera.zoom] zoom out of range: inf, expected a number from 0.0009765625 to 1024"},
      {[&](camera& c) { c.set_zoom(-2); },
       "[Camera.zoom] zoom out of range: -2, expected a number from 0.0009765625 to 1024"},
      {[&](camera& c) { c.set_zoom(1e300); },
       "[Camera.zoom] zoom out of range: 1e+300, expected a number from 0.0009765625 to 1024"},
      {[&](camera& c) { c.set_x(nan); },
       "[Camera.x] position out of range: nan, expected a finite number"},
      {[&](camera& c) { c.set_y(-inf); },
       "[Camera.y] position out of range: -inf, expected a finite number"},
      {[&](camera& c) { c.set_angle(inf); },
       "[Camera.angle] angle out of range: inf, expected a finite number"},
      {[&](camera& c) {
         for (int layer = 0; layer <= int(camera::max_fixed_layers); ++layer) {
           c.set_fixed(layer, true);
         }
       },
       "[Camera.set_fixed] too many fixed layers: 256 is the most"},
  };
  for (const auto& [act, expected] : scenarios) {
    viewed s;
    s.view.set_x(5);
    EXPECT_EQ(error_of([&] { act(s.view); }), expected);
    // Left as it was.
    EXPECT_EQ(s.view.x(), 5);
    EXPECT_EQ(s.view.zoom(), 1);
  }
  // The extremes it takes.
  viewed s;
  s.rect(54, 43, 20, 10, red);
  for (const double zoom : {camera::min_zoom, camera::max_zoom}) {
    s.view.set_zoom(zoom);
    s.frame(true);
  }
  s.view.set_angle(1e300);
  s.view.set_x(-1e300);
  s.frame(true);
  EXPECT_TRUE(s.sdl.at(64, 48, black));
}

// Shapes are placed by their box, which starts away from the entity's position for a line going
// left or up, and particles are placed one by one: both must land where the camera shows them.
TEST(camera, shapes_and_particles_follow_it) {
  const std::function<void(viewed&)> worlds[] = {
      [](viewed& s) {
        auto e = s.spawn();
        e->set_circle(12, std::nullopt);
        e->set_x(40);
        e->set_y(30);
      },
      [](viewed& s) {
        auto e = s.spawn();
        e->set_line(-30, -20, 3);
        e->set_x(70);
        e->set_y(60);
      },
      [](viewed& s) {
        auto e = s.spawn();
        e->set_x(60);
        e->set_y(40);
        emitter::settings still;
        still.width = still.height = 6;
        still.speed = {0, 0};
        still.life = {100, 100};
        still.rate = 1000;
        e->set_emitter(still, "", true);
        s.manager.settle(0.005); // five particles, which stay where they are born
      },
  };
  for (const auto& arrange : worlds) {
    viewed s;
    arrange(s);
    const auto plain = s.frame(false);
    // Unmoved, it shows what the window showed.
    EXPECT_EQ(s.frame(true), plain);
    // Moved 30 right and 20 down, what it shows is the plain frame 30 left and 20 up.
    s.view.set_x(s.view.x() + 30);
    s.view.set_y(s.view.y() + 20);
    const auto moved = s.frame(true);
    size_t differing = 0;
    for (int y = 0; y + 20 < platform::height; ++y) {
      for (int x = 0; x + 30 < platform::width; ++x) {
        differing += moved[size_t(y) * platform::width + x] !=
                     plain[size_t(y + 20) * platform::width + x + 30];
      }
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_NE(moved, plain);
  }
}

// A thick level line has a box 0 high: its pixels above and below it still show at the view's edge.
TEST(camera, a_thick_line_past_the_view_by_its_box_alone_is_drawn) {
  viewed s;
  auto e = s.spawn();
  e->set_line(60, 0, 8);
  e->set_x(30);
  e->set_y(-2);
  s.frame(true);
  EXPECT_TRUE(s.sdl.at(60, 0, white));
  EXPECT_TRUE(s.sdl.at(60, 1, white));
  EXPECT_TRUE(s.sdl.at(60, 3, black));
}
