// The shapes a script can give a body, as Box2D gets them: points, sizes and a scale from the
// input, through the checks the engine makes first (physics/checks.hpp), and whatever passes made
// into Box2D shapes on bodies that fall and collide for a few steps, each shape's mass checked
// with the body's as the engine checks it. Debian's Box2D keeps its
// asserts: a shape the checks let through and Box2D refuses aborts the run.
#include "physics/checks.hpp"

#include <box2d/box2d.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {
// The input as a stream of floats (as scripts' numbers reach Box2D) and bytes.
struct reader {
  const uint8_t* data;
  size_t size;
  bool empty() const { return size == 0; }
  uint8_t byte() {
    if (size == 0) {
      return 0;
    }
    --size;
    return *data++;
  }
  double number() {
    float value = 0;
    const size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
  }
};

// In pixels, as a script gives them; nullptr for a shape the checks refuse.
void add_shape(reader& in, b2Body* body, double scale) {
  const char* call = "fuzz";
  const uint8_t kind = in.byte() % 4;
  try {
    if (kind == 0 || kind == 1) {
      const size_t count = in.byte() % 12;
      std::vector<b2Vec2> points;
      for (size_t i = 0; i < count; ++i) {
        const double x = physics::checked(in.number(), physics::max_coordinate, call, "x");
        const double y = physics::checked(in.number(), physics::max_coordinate, call, "y");
        points.emplace_back(physics::snapped(x / scale), physics::snapped(y / scale));
      }
      if (kind == 0) {
        physics::check_polygon(points, call);
        b2PolygonShape shape;
        shape.Set(points.data(), static_cast<int32>(points.size()));
        physics::check_mass(*body, shape, 1, call);
        body->CreateFixture(&shape, 1);
      } else {
        const bool loop = (in.byte() & 1) != 0;
        physics::check_chain(points, loop, call);
        b2ChainShape shape;
        if (loop) {
          shape.CreateLoop(points.data(), static_cast<int32>(points.size()));
        } else {
          shape.CreateChain(points.data(), static_cast<int32>(points.size()), points.front(),
                            points.back());
        }
        physics::check_mass(*body, shape, 0, call);
        body->CreateFixture(&shape, 0);
      }
    } else if (kind == 2) {
      const double width = in.number();
      const double height = in.number();
      const double angle = physics::checked(in.number(), 1e9, call, "angle");
      b2PolygonShape shape;
      shape.SetAsBox(
          static_cast<float>(physics::checked_size(width / scale, width, call, "w") / 2),
          static_cast<float>(physics::checked_size(height / scale, height, call, "h") / 2),
          b2Vec2(0, 0), static_cast<float>(angle));
      physics::check_mass(*body, shape, 1, call);
      body->CreateFixture(&shape, 1);
    } else {
      const double radius = in.number();
      b2CircleShape shape;
      shape.m_radius =
          static_cast<float>(physics::checked_size(radius / scale, radius, call, "radius"));
      physics::check_mass(*body, shape, 1, call);
      body->CreateFixture(&shape, 1);
    }
  } catch (const std::runtime_error&) {
    // Refused, as the script would be told.
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  double scale = in.number();
  try {
    scale = physics::checked(scale, physics::max_scale, "fuzz", "scale");
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (scale < physics::min_scale) {
    return 0;
  }
  b2World world(b2Vec2(0, 10));
  b2BodyDef ground_def;
  b2Body* ground = world.CreateBody(&ground_def);
  add_shape(in, ground, scale);
  for (int i = 0; i < 6 && !in.empty(); ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0, static_cast<float>(-i));
    b2Body* body = world.CreateBody(&def);
    add_shape(in, body, scale);
    add_shape(in, body, scale);
  }
  for (int step = 0; step < 20; ++step) {
    world.Step(1.0f / 60, 8, 3);
  }
  return 0;
}
