// checks: the bounds every value from a script meets before it reaches Box2D, which asserts or
// misbehaves on NaN, infinities, huge values and degenerate shapes.
#pragma once

#include <box2d/b2_math.h>
#include <span>

class b2Body;
class b2Shape;

namespace physics {

// The largest coordinate, size or offset in pixels; Box2D's floats lose the centimetre past it
// at any usual scale.
constexpr double max_coordinate = 1e6;
// The largest force, impulse, velocity, torque, gravity, density, friction or restitution.
constexpr double max_magnitude = 1e9;
// The smallest size of a shape in metres: Box2D welds points closer than its linear slop.
constexpr double min_size = 0.01;
// Pixels per metre.
constexpr double min_scale = 0.01;
constexpr double max_scale = 10000;
// Box2D's polygons; chains have no bound of their own.
constexpr int max_polygon_points = 8;
constexpr int max_chain_points = 65536;

// A coordinate in metres as Box2D gets it: on a grid of 2^-20 m (about a micrometre). Floats
// are far finer near 0 than elsewhere, and there Box2D's time of impact asserts on shapes that
// meet within 1e-19 m of each other; on the grid they meet exactly, as they would anywhere else.
float snapped(double metres);

// `value` when finite and within -limit..limit, else throws std::runtime_error as
// "[<call>] <what> out of range: <value>, expected a finite number within ±<limit>".
double checked(double value, double limit, const char* call, const char* what);
// As checked, from 0 to limit.
double checked_positive(double value, double limit, const char* call, const char* what);
// A shape's size in metres, at least min_size.
double checked_size(double metres, double pixels, const char* call, const char* what);

// Throws unless the points, in metres, are one convex polygon of 3 to 8 corners in either
// order, no corner at another's place, no three in a line; gives them counter-clockwise (in
// Box2D's frame).
void check_polygon(std::span<b2Vec2> points, const char* call);
// Throws unless every segment of the chain is longer than Box2D's weld distance and there are
// enough points (2, or 3 for a loop).
void check_chain(std::span<const b2Vec2> points, bool loop, const char* call);
// Throws unless Box2D can work out the body's mass and inertia with `shape` of `density` added.
void check_mass(const b2Body& body, const b2Shape& shape, float density, const char* call);

} // namespace physics
