// body: a Box2D body that moves one entity, with its shapes. Made by world::add_body; it goes when
// the entity leaves the game, when destroy() is called, or with its world. A handle that outlives
// it answers destroyed() and fails every other use.
#pragma once

#include <box2d/b2_body.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class entity;
class world;
enum class bodykind;

class body : public std::enable_shared_from_this<body> {
public:
  // What a shape is made with, in the script's units.
  struct material {
    double density = 1;
    double friction = 0.2;
    double restitution = 0;
    bool sensor = false;
    // Lets a body through from below (against gravity's up); it lands from above.
    bool one_way = false;
    uint16_t category = 1;
    uint16_t mask = 0xffff;
    int16_t group = 0;
    std::string tag;
  };
  // Where a shape sits on its body, in pixels from the body's centre and degrees.
  struct placement {
    double x = 0;
    double y = 0;
    double angle = 0;
  };
  // The per-shape data Box2D's fixtures point at.
  struct shapeinfo {
    std::string tag;
    bool one_way;
  };

  body(::world& w, b2Body* b, const std::shared_ptr<entity>& e, double half_width,
       double half_height);
  body(const body&) = delete;
  body& operator=(const body&) = delete;

  bool destroyed() const { return box2d_ == nullptr; }
  void destroy();
  // The entity it moves; nullptr once destroyed.
  std::shared_ptr<entity> get_entity() const;
  ::world* get_world() const { return world_; }
  b2Body* box2d(const char* call) const;

  void add_box(const char* call, double width, double height, const placement& at,
               const material& m);
  void add_circle(const char* call, double radius, const placement& at, const material& m);
  // Points in pixels, relative to the body's centre, as x1, y1, x2, y2...
  void add_polygon(const char* call, const std::vector<double>& points, const material& m);
  void add_chain(const char* call, const std::vector<double>& points, bool loop, const material& m);

  // In pixels, of the body's centre, and degrees clockwise.
  double x(const char* call) const;
  double y(const char* call) const;
  double angle(const char* call) const;
  void set_position(const char* call, double x, double y);
  void set_angle(const char* call, double degrees);
  b2Vec2 velocity(const char* call) const;
  void set_velocity(const char* call, double x, double y);
  double angular_velocity(const char* call) const;
  void set_angular_velocity(const char* call, double degrees);
  // Forces in pixel-newtons (kilograms times pixels per second squared), at the centre or at a
  // point of the world in pixels.
  void apply_force(const char* call, double x, double y);
  void apply_force_at(const char* call, double x, double y, double px, double py);
  void apply_impulse(const char* call, double x, double y);
  void apply_impulse_at(const char* call, double x, double y, double px, double py);
  void apply_torque(const char* call, double torque);
  void apply_angular_impulse(const char* call, double impulse);
  double mass(const char* call) const;
  bodykind kind(const char* call) const;
  void set_kind(const char* call, bodykind k);
  void set_bullet(const char* call, bool bullet);
  bool is_bullet(const char* call) const;
  void set_fixed_rotation(const char* call, bool fixed);
  bool is_fixed_rotation(const char* call) const;
  void set_damping(const char* call, double linear, double angular);
  void set_gravity_scale(const char* call, double scale);
  void set_awake(const char* call, bool awake);
  bool is_awake(const char* call) const;

  // For the world: where the body was at its last two steps, and the entity it moves.
  void remember();
  void follow(double blend, double scale);
  bool entity_gone() const;
  entity* raw_entity() const { return raw_; }
  // Called by the world as Box2D's body goes.
  void detach();

private:
  friend class world;
  void add_shape(const char* call, const b2Shape& shape, const material& m);
  // A force, impulse or velocity in pixel units checked and made Box2D's; a point of the world in
  // pixels checked and made metres. The body must not be destroyed.
  b2Vec2 scaled(const char* call, double x, double y, const char* what) const;
  b2Vec2 place(const char* call, double x, double y) const;

  ::world* world_;
  b2Body* box2d_;
  std::weak_ptr<entity> entity_;
  // Valid while entity_ has not expired: read each frame without a count taken.
  entity* raw_;
  double half_width_;
  double half_height_;
  b2Vec2 previous_;
  float previous_angle_;
  std::vector<std::unique_ptr<shapeinfo>> shapes_;
  // Where the world lists it.
  size_t slot_ = 0;
};
