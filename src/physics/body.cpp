/*
 * Wraps one Box2D body for scripts, turning their pixels and degrees into Box2D's metres and
 * radians and back by the world's scale. Script calls pass their own name as `call`, which ends up
 * in the error text, and reach Box2D through box2d(call), which refuses a destroyed body or a
 * running step. The add_ methods each build a shape and hand it to add_shape, which makes the
 * fixture. remember and follow work outside that gate: the first stores the pose before a step,
 * the second writes a blend of that pose and the present one to the entity.
 */
#include "physics/body.hpp"

#include "physics/checks.hpp"
#include "physics/world.hpp"
#include "world/entity.hpp"

#include <algorithm>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace {
// Degrees in one radian: multiply to go from Box2D to scripts, divide to go the other way.
constexpr double degrees = 180 / b2_pi;

// The limit applies to the pixels the caller gave, before the division. At a scale of 50, 100
// pixels become 2 metres.
float coordinate(double pixels, double scale, const char* call, const char* what) {
  return physics::snapped(physics::checked(pixels, physics::max_coordinate, call, what) / scale);
}

float magnitude(double value, const char* call, const char* what) {
  return static_cast<float>(physics::checked(value, physics::max_magnitude, call, what));
}

// Entities hold whole pixels in 32 bits; a body may fly far past that.
int32_t to_pixel(double value) {
  // The clamp comes before the conversion, because a value past 32 bits would not survive it; 1e9
  // fits. Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
  return static_cast<int32_t>(std::lround(std::clamp(value, -1e9, 1e9)));
}
} // namespace

// The previous pose starts as the present one, so a follow before the first remember does not
// blend from the origin. The entity is not kept alive by its body: entity_ tells whether it still
// exists, raw_ reaches it without a lock.
body::body(::world& w, b2Body* b, const std::shared_ptr<entity>& e, double half_width,
           double half_height)
    : world_(&w), box2d_(b), entity_(e), raw_(e.get()), half_width_(half_width),
      half_height_(half_height), previous_(b->GetPosition()), previous_angle_(b->GetAngle()) {}

// For vectors such as velocities and forces, which unlike the positions from place are not
// snapped.
b2Vec2 body::scaled(const char* call, double x, double y, const char* what) const {
  const double scale = world_->scale();
  return {static_cast<float>(magnitude(x, call, what) / scale),
          static_cast<float>(magnitude(y, call, what) / scale)};
}

b2Vec2 body::place(const char* call, double x, double y) const {
  const double scale = world_->scale();
  return {coordinate(x, scale, call, "x"), coordinate(y, scale, call, "y")};
}

// The gate before Box2D is touched. The pointer it returns is for use within the calling method,
// not for keeping, as detach clears box2d_.
b2Body* body::box2d(const char* call) const {
  if (box2d_ == nullptr) {
    throw std::runtime_error(fmt::format("[{}] the body has been destroyed", call));
  }
  // Checks that no step runs.
  world_->box2d(call);
  return box2d_;
}

// Does nothing once detach has cleared box2d_.
void body::destroy() {
  if (box2d_ != nullptr) {
    box2d("Body.destroy");
    world_->remove(*this);
  }
}

// Only forgets the Box2D body; it does not destroy it. The fixtures' user data points at the
// entries of shapes_, so none of it may be read after this.
void body::detach() {
  box2d_ = nullptr;
  shapes_.clear();
}

std::shared_ptr<entity> body::get_entity() const {
  return box2d_ == nullptr ? nullptr : entity_.lock();
}

// The order matters: raw_ may be dereferenced only while entity_ has not expired. An entity that
// is alive but no longer listed counts as gone too.
bool body::entity_gone() const {
  return entity_.expired() || !raw_->listed();
}

// Every check that can refuse the shape runs before the body is changed, so a refused shape leaves
// no fixture and no entry in shapes_.
void body::add_shape(const char* call, const b2Shape& shape, const material& m) {
  b2Body* b = box2d(call);
  b2FixtureDef def;
  def.shape = &shape;
  def.density = static_cast<float>(
      physics::checked_positive(m.density, physics::max_magnitude, call, "density"));
  def.friction = static_cast<float>(
      physics::checked_positive(m.friction, physics::max_magnitude, call, "friction"));
  def.restitution = static_cast<float>(
      physics::checked_positive(m.restitution, physics::max_magnitude, call, "restitution"));
  def.isSensor = m.sensor;
  def.filter.categoryBits = m.category;
  def.filter.maskBits = m.mask;
  def.filter.groupIndex = m.group;
  physics::check_mass(*b, shape, def.density, call);
  // Each info has its own allocation, so the address stored in the fixture holds while shapes_
  // grows.
  auto info = std::make_unique<shapeinfo>(shapeinfo{m.tag, m.one_way});
  def.userData.pointer = reinterpret_cast<uintptr_t>(info.get());
  shapes_.push_back(std::move(info));
  // Box2D clones the shape, which is why callers can pass one from their own stack.
  b->CreateFixture(&def);
  if (m.one_way) {
    world_->add_one_way();
  }
}

void body::add_box(const char* call, double width, double height, const placement& at,
                   const material& m) {
  // Without a world the numbers are checked at a scale of 1, and add_shape's gate then decides
  // whether the body is usable.
  const double scale = world_ != nullptr ? world_->scale() : 1;
  const double w = physics::checked_size(width / scale, width, call, "width");
  const double h = physics::checked_size(height / scale, height, call, "height");
  const b2Vec2 centre(coordinate(at.x, scale, call, "x"), coordinate(at.y, scale, call, "y"));
  const double angle = physics::checked(at.angle, 1e9, call, "angle");
  b2PolygonShape shape;
  // Box2D takes half extents: at a scale of 50, a width of 100 pixels is 2 metres and is passed as
  // 1. The centre and angle are relative to the body.
  shape.SetAsBox(physics::snapped(w / 2), physics::snapped(h / 2), centre,
                 static_cast<float>(angle / degrees));
  add_shape(call, shape, m);
}

void body::add_circle(const char* call, double radius, const placement& at, const material& m) {
  const double scale = world_ != nullptr ? world_->scale() : 1;
  b2CircleShape shape;
  shape.m_radius =
      static_cast<float>(physics::checked_size(radius / scale, radius, call, "radius"));
  shape.m_p.Set(coordinate(at.x, scale, call, "x"), coordinate(at.y, scale, call, "y"));
  add_shape(call, shape, m);
}

namespace {
// Pairs up a flat list: 0, 0, 100, 50 at a scale of 50 gives the points (0, 0) and (2, 1). An
// empty list passes here and gives no points, leaving the count to the caller's check.
std::vector<b2Vec2> to_points(const std::vector<double>& numbers, double scale, const char* call) {
  if (numbers.size() % 2 != 0) {
    throw std::runtime_error(
        fmt::format("[{}] the points come as x, y pairs: got {} numbers", call, numbers.size()));
  }
  std::vector<b2Vec2> points;
  points.reserve(numbers.size() / 2);
  for (size_t i = 0; i < numbers.size(); i += 2) {
    points.emplace_back(coordinate(numbers[i], scale, call, "x"),
                        coordinate(numbers[i + 1], scale, call, "y"));
  }
  return points;
}
} // namespace

void body::add_polygon(const char* call, const std::vector<double>& numbers, const material& m) {
  // Called for its check alone, before the world is used for its scale.
  box2d(call);
  std::vector<b2Vec2> points = to_points(numbers, world_->scale(), call);
  // Has to precede Set, because Box2D meets bad points with an assertion, not with an error a
  // script could see.
  physics::check_polygon(points, call);
  b2PolygonShape shape;
  shape.Set(points.data(), static_cast<int32>(points.size()));
  add_shape(call, shape, m);
}

void body::add_chain(const char* call, const std::vector<double>& numbers, bool loop,
                     const material& m) {
  box2d(call);
  const std::vector<b2Vec2> points = to_points(numbers, world_->scale(), call);
  physics::check_chain(points, loop, call);
  b2ChainShape shape;
  const auto count = static_cast<int32>(points.size());
  if (loop) {
    // CreateLoop joins the last point to the first itself, so the list need not repeat the first.
    shape.CreateLoop(points.data(), count);
  } else {
    // The ends are their own neighbours: nothing past them.
    shape.CreateChain(points.data(), count, points.front(), points.back());
  }
  add_shape(call, shape, m);
}

double body::x(const char* call) const {
  return box2d(call)->GetPosition().x * world_->scale();
}

double body::y(const char* call) const {
  return box2d(call)->GetPosition().y * world_->scale();
}

double body::angle(const char* call) const {
  return box2d(call)->GetAngle() * degrees;
}

// Only the position's blend is cut; the angle still blends from previous_angle_, as set_angle does
// the reverse.
void body::set_position(const char* call, double x, double y) {
  b2Body* b = box2d(call);
  const b2Vec2 p = place(call, x, y);
  b->SetTransform(p, b->GetAngle());
  // Put there, not moved there: no blend from where it was.
  previous_ = p;
}

void body::set_angle(const char* call, double value) {
  b2Body* b = box2d(call);
  // The angle is bounded but not wrapped, so 720 degrees stays two full turns.
  const auto a = static_cast<float>(physics::checked(value, 1e9, call, "angle") / degrees);
  b->SetTransform(b->GetPosition(), a);
  previous_angle_ = a;
}

b2Vec2 body::velocity(const char* call) const {
  const b2Vec2 v = box2d(call)->GetLinearVelocity();
  const auto scale = static_cast<float>(world_->scale());
  return {v.x * scale, v.y * scale};
}

void body::set_velocity(const char* call, double x, double y) {
  b2Body* b = box2d(call);
  b->SetLinearVelocity(scaled(call, x, y, "velocity"));
}

double body::angular_velocity(const char* call) const {
  return box2d(call)->GetAngularVelocity() * degrees;
}

void body::set_angular_velocity(const char* call, double value) {
  box2d(call)->SetAngularVelocity(
      static_cast<float>(magnitude(value, call, "angular velocity") / degrees));
}

// A force acts over the next step, while an impulse changes the velocity at once. The final true,
// here and in the calls below, wakes a sleeping body, which would otherwise ignore the push. Box2D
// applies either to dynamic bodies only.
void body::apply_force(const char* call, double x, double y) {
  b2Body* b = box2d(call);
  b->ApplyForceToCenter(scaled(call, x, y, "force"), true);
}

// The point is a world position in pixels; a push that does not pass through the centre of mass
// also turns the body.
void body::apply_force_at(const char* call, double x, double y, double px, double py) {
  b2Body* b = box2d(call);
  b->ApplyForce(scaled(call, x, y, "force"), place(call, px, py), true);
}

void body::apply_impulse(const char* call, double x, double y) {
  b2Body* b = box2d(call);
  b->ApplyLinearImpulseToCenter(scaled(call, x, y, "impulse"), true);
}

void body::apply_impulse_at(const char* call, double x, double y, double px, double py) {
  b2Body* b = box2d(call);
  b->ApplyLinearImpulse(scaled(call, x, y, "impulse"), place(call, px, py), true);
}

// Torques in kilogram pixels squared per second squared.
void body::apply_torque(const char* call, double torque) {
  b2Body* b = box2d(call);
  const double scale = world_->scale();
  // Torque holds length squared, so it is divided by the scale twice: at a scale of 50, 5000
  // becomes 2.
  b->ApplyTorque(static_cast<float>(magnitude(torque, call, "torque") / (scale * scale)), true);
}

void body::apply_angular_impulse(const char* call, double impulse) {
  b2Body* b = box2d(call);
  const double scale = world_->scale();
  b->ApplyAngularImpulse(
      static_cast<float>(magnitude(impulse, call, "angular impulse") / (scale * scale)), true);
}

double body::mass(const char* call) const {
  return box2d(call)->GetMass();
}

bodykind body::kind(const char* call) const {
  // A plain cast both here and in set_kind, so bodykind's values must stay equal to those of
  // b2BodyType.
  return static_cast<bodykind>(box2d(call)->GetType());
}

void body::set_kind(const char* call, bodykind k) {
  box2d(call)->SetType(static_cast<b2BodyType>(k));
}

void body::set_bullet(const char* call, bool bullet) {
  // Bullets are also swept against other moving bodies, so fast ones do not pass through them, at
  // a higher cost per step.
  box2d(call)->SetBullet(bullet);
}

bool body::is_bullet(const char* call) const {
  return box2d(call)->IsBullet();
}

void body::set_fixed_rotation(const char* call, bool fixed) {
  // A change of this flag also makes Box2D set the angular velocity to 0 and recompute the mass
  // data.
  box2d(call)->SetFixedRotation(fixed);
}

bool body::is_fixed_rotation(const char* call) const {
  return box2d(call)->IsFixedRotation();
}

void body::set_damping(const char* call, double linear, double angular) {
  b2Body* b = box2d(call);
  // Both values are checked before either is set, so a bad angular damping does not leave the
  // linear one changed.
  const auto l = static_cast<float>(
      physics::checked_positive(linear, physics::max_magnitude, call, "linear damping"));
  const auto a = static_cast<float>(
      physics::checked_positive(angular, physics::max_magnitude, call, "angular damping"));
  b->SetLinearDamping(l);
  b->SetAngularDamping(a);
}

void body::set_gravity_scale(const char* call, double scale) {
  box2d(call)->SetGravityScale(magnitude(scale, call, "gravity scale"));
}

void body::set_awake(const char* call, bool awake) {
  // Putting a body to sleep also zeroes its velocities and drops the forces gathered for the next
  // step.
  box2d(call)->SetAwake(awake);
}

bool body::is_awake(const char* call) const {
  return box2d(call)->IsAwake();
}

// Needs a live box2d_, which is not tested here. Called after a step instead of before, it would
// leave follow nothing to blend.
void body::remember() {
  previous_ = box2d_->GetPosition();
  previous_angle_ = box2d_->GetAngle();
}

// A blend of 0 gives the remembered pose, 1 the present one. From 2 to 4 metres at 0.25 and a
// scale of 50, x is (1.5 + 1) * 50 = 125 pixels. Both box2d_ and raw_ are dereferenced untested,
// so the caller must have ruled out a destroyed body and a dead entity.
void body::follow(double blend, double scale) {
  const b2Vec2 now = box2d_->GetPosition();
  const double keep = 1 - blend;
  const double x = (previous_.x * keep + now.x * blend) * scale;
  const double y = (previous_.y * keep + now.y * blend) * scale;
  // Box2D's angles do not wrap at a full turn, so a plain blend turns the right way: halfway from
  // 350 to 370 degrees is 360.
  const double a = previous_angle_ * keep + box2d_->GetAngle() * blend;
  // The body's position is its middle, the entity's its top left corner, hence the half sizes.
  // Rounding comes last, after the blend.
  raw_->set_x(to_pixel(x - half_width_));
  raw_->set_y(to_pixel(y - half_height_));
  raw_->set_angle(a * degrees);
}
