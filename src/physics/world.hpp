// world: one Box2D world stepped at a fixed rate, whose bodies move the entities they belong to.
//
// Scripts work in pixels and degrees with y down; Box2D works in metres and radians. A world has
// a scale, pixels per metre, and keeps Box2D's axes as the screen's (y down), so gravity along +y
// pulls down. It steps 60 times a second of game time, whatever the frame rate, at most
// max_steps a frame; the entities show each body between its last two steps, interpolated by the
// time left over, so motion is smooth at any frame rate and the same steps run at every one.
#pragma once

#include "physics/contact.hpp"

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class body;
class entity;
class joint;

enum class bodykind { fixed = 0, kinematic = 1, dynamic = 2 };

class world final : b2ContactListener, b2DestructionListener {
public:
  static constexpr double step_rate = 60;
  static constexpr int max_steps = 8;
  static constexpr int velocity_iterations = 8;
  static constexpr int position_iterations = 3;
  static constexpr double default_scale = 32;
  static constexpr int max_manual_steps = 3600;

  // Gravity in pixels per second squared.
  world(double gravity_x, double gravity_y, double scale);
  // Destroys every body and joint: handles that outlive it answer that theirs is gone.
  ~world() override;
  world(const world&) = delete;
  world& operator=(const world&) = delete;

  double scale() const { return scale_; }
  double to_metres(double pixels) const { return pixels / scale_; }
  double to_pixels(double metres) const { return metres * scale_; }
  void set_gravity(double x, double y);
  double gravity_x() const;
  double gravity_y() const;

  // A body moving `e`, centred on what it shows, at its angle. One per entity; the entity must be
  // listed.
  std::shared_ptr<::body> add_body(const std::shared_ptr<entity>& e, bodykind kind);
  // Runs the steps `seconds` of game time call for, telling the observer of each step's
  // contacts after it, then moves the entities.
  void advance(double seconds);
  // Runs `count` steps now, from 0 to max_manual_steps (a minute of game time), then shows every
  // body where its last step left it. Not from a contact callback.
  void step(int count);
  // A paused world is not stepped by advance, and time does not gather for it; step still runs.
  void set_paused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  // The entity left the game: its body goes.
  void forget(const entity& e);
  // Destroys every body and joint and lets the observer go; the world steps no more.
  void clear();
  bool cleared() const { return cleared_; }

  // Replaces the observer (nullptr for none). The one running stays alive until its call returns.
  void set_observer(std::shared_ptr<contactobserver> observer);

  size_t body_count() const { return bodies_.size(); }
  size_t steps() const { return steps_; }

  // The closest shape the segment from (x1, y1) to (x2, y2) meets, in pixels; nullptr for none.
  struct hit {
    std::shared_ptr<::body> body;
    double x, y, normal_x, normal_y, fraction;
  };
  std::vector<hit> ray_cast(double x1, double y1, double x2, double y2, bool all) const;
  // Bodies with a shape whose bounding box meets the rectangle, each once, in pixels.
  std::vector<std::shared_ptr<::body>> query(double left, double top, double right,
                                             double bottom) const;
  // Bodies with a shape that holds the point.
  std::vector<std::shared_ptr<::body>> at_point(double x, double y) const;

  // Joints between two bodies of this world (see joint.hpp), at points in pixels; `collide`
  // lets the two bodies still collide.
  std::shared_ptr<joint> revolute(body& a, body& b, double x, double y, bool collide);
  std::shared_ptr<joint> weld(body& a, body& b, double x, double y, bool collide);
  // Keeps the anchors, one on each body, as far apart as they are now.
  std::shared_ptr<joint> distance(body& a, body& b, double x1, double y1, double x2, double y2,
                                  bool collide);
  // b slides along the axis (ax, ay) through the point, which must not be 0, 0.
  std::shared_ptr<joint> prismatic(body& a, body& b, double x, double y, double ax, double ay,
                                   bool collide);
  // Pulls the body's point at (x, y) towards a target (joint::set_target), with at most
  // `max_force` (pixel-newtons).
  std::shared_ptr<joint> mouse(body& b, double x, double y, double max_force);

  // For body and joint: Box2D's world, after checking that no step is running.
  b2World& box2d(const char* call);
  // A shape that is one way now exists: contacts are looked at before they are solved.
  void add_one_way();
  void remove(body& b);
  void remove(joint& j);

private:
  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
  void PreSolve(b2Contact* c, const b2Manifold* old) override;
  void SayGoodbye(b2Joint* j) override;
  void SayGoodbye(b2Fixture*) override {}
  void queue(b2Contact* c, bool begins);
  void deliver();
  void run_step(bool last);
  // Box2D calls back only while someone needs its contacts: an observer, or a one-way shape.
  void listen();
  void follow(double blend);
  std::shared_ptr<joint> add_joint(const b2JointDef& def);
  // A joint of kind Def between a and b, made by its Initialize from the anchors.
  template <typename Def, typename... Anchors>
  std::shared_ptr<joint> join(const char* call, body& a, body& b, bool collide, Anchors... anchors);
  // A static body of no shape, for joints that pull a body towards a point.
  b2Body* ground();
  // Both bodies' Box2D bodies, checked to be two live bodies of this world.
  std::pair<b2Body*, b2Body*> pair(const char* call, body& a, body& b);
  b2Vec2 point(const char* call, double x, double y) const;

  double scale_;
  b2World box2d_;
  double left_over_ = 0;
  size_t steps_ = 0;
  bool cleared_ = false;
  bool paused_ = false;
  bool one_way_ = false;
  // While tearing down, ends of contacts are nobody's news.
  bool quiet_ = false;
  // While contact callbacks run: a step inside one would deliver inside the delivery.
  bool delivering_ = false;
  b2Body* ground_ = nullptr;
  std::vector<std::shared_ptr<::body>> bodies_;
  std::vector<std::shared_ptr<joint>> joints_;
  std::unordered_map<const entity*, ::body*> of_entity_;
  std::vector<contact> contacts_;
  std::shared_ptr<contactobserver> observer_;
};
