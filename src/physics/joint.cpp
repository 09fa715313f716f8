/*
 * Drives one Box2D joint from a script: the target of a mouse joint, the motor and limits of a
 * revolute or prismatic one. These calls fetch the joint through box2d(), which refuses a
 * destroyed joint and a world that is cleared or in mid-step; the setters then turn pixels and
 * degrees into metres and radians. Destruction goes through the world, which lists the joints and
 * resets box2d_ with detach().
 */
#include "physics/joint.hpp"

#include "physics/checks.hpp"
#include "physics/world.hpp"

#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <fmt/format.h>
#include <stdexcept>

namespace {
constexpr double degrees = 180 / b2_pi;

[[noreturn]] void unsupported(const char* call) {
  throw std::runtime_error(fmt::format("[{}] this kind of joint has none", call));
}
} // namespace

b2Joint* joint::box2d(const char* call) const {
  if (box2d_ == nullptr) {
    throw std::runtime_error(fmt::format("[{}] the joint has been destroyed", call));
  }
  // Called only for its checks. The null test comes first because world_ may point at a world that
  // is gone once the joint is detached.
  world_->box2d(call);
  return box2d_;
}

void joint::destroy() {
  if (box2d_ != nullptr) {
    box2d("Joint.destroy");
    // The world's list may hold the last reference, so nothing here can touch the joint after this
    // call.
    world_->remove(*this);
  }
}

void joint::set_target(const char* call, double x, double y) {
  b2Joint* j = box2d(call);
  if (j->GetType() != e_mouseJoint) {
    unsupported(call);
  }
  const double scale = world_->scale();
  const b2Vec2 target(
      static_cast<float>(physics::checked(x, physics::max_coordinate, call, "x") / scale),
      static_cast<float>(physics::checked(y, physics::max_coordinate, call, "y") / scale));
  static_cast<b2MouseJoint*>(j)->SetTarget(target);
}

void joint::set_motor(const char* call, double speed, double strength) {
  b2Joint* j = box2d(call);
  const double s = physics::checked(speed, physics::max_magnitude, call, "speed");
  const double f = physics::checked_positive(strength, physics::max_magnitude, call, "strength");
  const double scale = world_->scale();
  // Speed 0 with some strength leaves the motor on, and it then resists movement like a brake.
  const bool on = s != 0 || f != 0;
  if (j->GetType() == e_revoluteJoint) {
    auto* r = static_cast<b2RevoluteJoint*>(j);
    r->SetMotorSpeed(static_cast<float>(s / degrees));
    // Torque has pixels squared in it, so the scale divides it twice: 5000 at 50 pixels per metre
    // gives 2. The prismatic force below has one length and is divided once.
    r->SetMaxMotorTorque(static_cast<float>(f / (scale * scale)));
    r->EnableMotor(on);
  } else if (j->GetType() == e_prismaticJoint) {
    auto* p = static_cast<b2PrismaticJoint*>(j);
    p->SetMotorSpeed(static_cast<float>(s / scale));
    p->SetMaxMotorForce(static_cast<float>(f / scale));
    p->EnableMotor(on);
  } else {
    unsupported(call);
  }
}

void joint::set_limits(const char* call, double lower, double upper) {
  b2Joint* j = box2d(call);
  const double lo = physics::checked(lower, physics::max_coordinate, call, "lower limit");
  const double hi = physics::checked(upper, physics::max_coordinate, call, "upper limit");
  // Box2D asserts on limits the wrong way round.
  if (lo > hi) {
    throw std::runtime_error(
        fmt::format("[{}] the lower limit {} is above the upper limit {}", call, lo, hi));
  }
  if (j->GetType() == e_revoluteJoint) {
    auto* r = static_cast<b2RevoluteJoint*>(j);
    r->SetLimits(static_cast<float>(lo / degrees), static_cast<float>(hi / degrees));
    r->EnableLimit(true);
  } else if (j->GetType() == e_prismaticJoint) {
    auto* p = static_cast<b2PrismaticJoint*>(j);
    const double scale = world_->scale();
    p->SetLimits(static_cast<float>(lo / scale), static_cast<float>(hi / scale));
    p->EnableLimit(true);
  } else {
    unsupported(call);
  }
}

void joint::clear_limits(const char* call) {
  b2Joint* j = box2d(call);
  if (j->GetType() == e_revoluteJoint) {
    static_cast<b2RevoluteJoint*>(j)->EnableLimit(false);
  } else if (j->GetType() == e_prismaticJoint) {
    static_cast<b2PrismaticJoint*>(j)->EnableLimit(false);
  } else {
    unsupported(call);
  }
}
