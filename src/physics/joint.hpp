// joint: a Box2D joint between two bodies of one world. It goes with either body, with its world,
// or when destroy() is called; a handle that outlives it answers destroyed().
#pragma once

#include <box2d/b2_joint.h>

class world;

class joint {
public:
  joint(::world& w, b2Joint* j) : world_(&w), box2d_(j) {}
  joint(const joint&) = delete;
  joint& operator=(const joint&) = delete;

  bool destroyed() const { return box2d_ == nullptr; }
  void destroy();
  b2Joint* box2d(const char* call) const;

  // The point a mouse joint pulls towards, in pixels.
  void set_target(const char* call, double x, double y);
  // The motor of a revolute (degrees per second, torque) or prismatic joint (pixels per second,
  // force); speed and strength 0 turn it off.
  void set_motor(const char* call, double speed, double strength);
  // The limits of a revolute (degrees) or prismatic joint (pixels); lower <= upper.
  void set_limits(const char* call, double lower, double upper);
  void clear_limits(const char* call);

  // Called by the world as Box2D's joint goes.
  void detach() { box2d_ = nullptr; }

private:
  ::world* world_;
  b2Joint* box2d_;
};
