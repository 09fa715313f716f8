#include "physics/checks.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_common.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_shape.h>
#include <cmath>
#include <fmt/format.h>
#include <numbers>
#include <stdexcept>

namespace physics {

float snapped(double metres) {
  constexpr double grid = 1 << 20;
  return static_cast<float>(std::round(metres * grid) / grid);
}

double checked(double value, double limit, const char* call, const char* what) {
  if (!std::isfinite(value) || std::fabs(value) > limit) {
    throw std::runtime_error(fmt::format(
        "[{}] {} out of range: {}, expected a finite number within ±{}", call, what, value, limit));
  }
  return value;
}

double checked_positive(double value, double limit, const char* call, const char* what) {
  if (!std::isfinite(value) || value < 0 || value > limit) {
    throw std::runtime_error(fmt::format("[{}] {} out of range: {}, expected a number from 0 to {}",
                                         call, what, value, limit));
  }
  return value;
}

double checked_size(double metres, double pixels, const char* call, const char* what) {
  if (!std::isfinite(pixels) || pixels > max_coordinate || !(metres >= min_size)) {
    throw std::runtime_error(fmt::format("[{}] {} out of range: {}, expected at least {} m and at "
                                         "most {} pixels",
                                         call, what, pixels, min_size, max_coordinate));
  }
  return metres;
}

namespace {
double cross(b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  return static_cast<double>(b.x - a.x) * (c.y - b.y) -
         static_cast<double>(b.y - a.y) * (c.x - b.x);
}

[[noreturn]] void not_convex(const char* call) {
  throw std::runtime_error(fmt::format("[{}] the points make no convex polygon: expected 3 to {} "
                                       "corners, none repeated, no three in a line",
                                       call, max_polygon_points));
}
} // namespace

void check_polygon(std::span<b2Vec2> points, const char* call) {
  const size_t n = points.size();
  if (n < 3 || n > max_polygon_points) {
    not_convex(call);
  }
  // Box2D welds corners nearer than half its slop and takes the hull of the rest; a shape it
  // would change is refused instead.
  const double weld = 0.5 * b2_linearSlop;
  double turning = 0;
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    const b2Vec2 a = points[i];
    const b2Vec2 b = points[(i + 1) % n];
    const b2Vec2 c = points[(i + 2) % n];
    if (b2DistanceSquared(a, b) <= weld * weld) {
      not_convex(call);
    }
    const double turn = cross(a, b, c);
    // Relative to the edges, so that a small shape is no more collinear than a large one.
    const double scale = b2Distance(a, b) * b2Distance(b, c);
    if (std::fabs(turn) <= 1e-4 * scale) {
      not_convex(call);
    }
    const int s = turn > 0 ? 1 : -1;
    if (sign != 0 && s != sign) {
      not_convex(call);
    }
    sign = s;
    turning += std::atan2(turn, static_cast<double>(b.x - a.x) * (c.x - b.x) +
                                    static_cast<double>(b.y - a.y) * (c.y - b.y));
  }
  // All turns one way yet going round more than once: a star, which crosses itself.
  if (std::fabs(std::fabs(turning) - 2 * std::numbers::pi) > 1e-6) {
    not_convex(call);
  }
  // Box2D takes the hull by comparing the turns of every three points in floats, and asserts when
  // rounding misleads it: two points close together beside far ones make a turn too slight for
  // floats to tell apart from a line, though each corner is sharp enough.
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      for (size_t k = j + 1; k < n; ++k) {
        if (i != j && i != k &&
            std::fabs(cross(points[i], points[j], points[k])) <=
                1e-5 * b2Distance(points[i], points[j]) * b2Distance(points[i], points[k])) {
          not_convex(call);
        }
      }
    }
  }
  // Box2D divides by the area.
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    area += b2Cross(points[i] - points[0], points[(i + 1) % n] - points[0]);
  }
  if (std::fabs(area) * 0.5 < min_size * min_size) {
    not_convex(call);
  }
  if (sign < 0) {
    for (size_t i = 0; i < n / 2; ++i) {
      std::swap(points[i], points[n - 1 - i]);
    }
  }
}

void check_chain(std::span<const b2Vec2> points, bool loop, const char* call) {
  const size_t least = loop ? 3 : 2;
  if (points.size() < least || points.size() > max_chain_points) {
    throw std::runtime_error(fmt::format("[{}] a {} needs {} to {} points, got {}", call,
                                         loop ? "loop" : "chain", least, max_chain_points,
                                         points.size()));
  }
  const size_t segments = loop ? points.size() : points.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const b2Vec2 a = points[i];
    const b2Vec2 b = points[(i + 1) % points.size()];
    if (b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop) {
      throw std::runtime_error(fmt::format(
          "[{}] segment {} of the chain is too short: its points must be over {} m apart", call,
          i + 1, b2_linearSlop));
    }
  }
}

// Box2D sums its shapes' masses and inertias in floats and asserts that the inertia about the
// centre of mass stays above 0: a sum that overflows, or a shape so far from the body's origin
// for its size that the subtraction cancels, aborts the program. The same sums in doubles, with
// room to spare.
void check_mass(const b2Body& body, const b2Shape& shape, float density, const char* call) {
  // Box2D weighs a polygon by triangles from its first corner, in floats, and asserts that the
  // area stays positive: a long, thin one cancels to nothing. Its area must stand well above
  // what the rounding of those triangles can take away.
  if (shape.GetType() == b2Shape::e_polygon) {
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    const b2Vec2 first = polygon.m_vertices[0];
    double area = 0;
    double rounding = 0;
    for (int32 i = 1; i + 1 < polygon.m_count; ++i) {
      const b2Vec2 e1 = polygon.m_vertices[i] - first;
      const b2Vec2 e2 = polygon.m_vertices[i + 1] - first;
      area += static_cast<double>(e1.x) * e2.y - static_cast<double>(e1.y) * e2.x;
      rounding += static_cast<double>(e1.Length()) * e2.Length();
    }
    if (!(std::fabs(area) > 1e-5 * rounding)) {
      throw std::runtime_error(
          fmt::format("[{}] the shape is too thin for its size: Box2D could not weigh it", call));
    }
  }
  b2MassData added;
  shape.ComputeMass(&added, density);
  double mass = added.mass;
  double cx = added.mass * static_cast<double>(added.center.x);
  double cy = added.mass * static_cast<double>(added.center.y);
  double inertia = added.I;
  for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
    b2MassData each;
    f->GetMassData(&each);
    mass += each.mass;
    cx += each.mass * static_cast<double>(each.center.x);
    cy += each.mass * static_cast<double>(each.center.y);
    inertia += each.I;
  }
  constexpr double heaviest = 1e30;
  if (!(mass < heaviest && inertia < heaviest)) {
    throw std::runtime_error(fmt::format(
        "[{}] the body would be too heavy: mass and inertia must stay below {}", call, heaviest));
  }
  if (mass > 0 && inertia > 0) {
    cx /= mass;
    cy /= mass;
    if (!(inertia - mass * (cx * cx + cy * cy) > 1e-4 * inertia)) {
      throw std::runtime_error(fmt::format("[{}] the shape lies too far from the body's centre "
                                           "for its size: Box2D could not turn the body",
                                           call));
    }
  }
}

} // namespace physics
