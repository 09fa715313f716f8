/*
 * Runs a Box2D simulation for script-made bodies and joints, dividing pixels by scale_ to get
 * metres. Frame time becomes fixed steps; during a step the contact callbacks only queue what
 * touched, deliver() tells the observer once the step is over, and follow() finally moves the
 * entities. The lists bodies_ and joints_ hold the shared handles whose bare addresses Box2D keeps
 * as user data, so a handle leaves its list only along with its Box2D object. An observer may
 * destroy bodies or clear the world, which is why the stepping loops test cleared_ again after
 * each delivery.
 */
#include "physics/world.hpp"

#include "physics/body.hpp"
#include "physics/checks.hpp"
#include "physics/joint.hpp"
#include "world/entity.hpp"

#include <algorithm>
#include <box2d/b2_contact.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>
#include <unordered_set>

namespace {
double checked_scale(double scale) {
  if (!std::isfinite(scale) || scale < physics::min_scale || scale > physics::max_scale) {
    throw std::runtime_error(fmt::format(
        "[Engine.new_world] scale out of range: {}, expected pixels per metre from {} to {}", scale,
        physics::min_scale, physics::max_scale));
  }
  return scale;
}

// Null for the ground body, whose user data stays at zero; callers test for it.
body* body_of(b2Fixture* f) {
  return reinterpret_cast<body*>(f->GetBody()->GetUserData().pointer);
}

// Points into the body's shapes_, where each shapeinfo has its own allocation, so the address
// holds while the vector grows.
const body::shapeinfo* info_of(b2Fixture* f) {
  return reinterpret_cast<const body::shapeinfo*>(f->GetUserData().pointer);
}
} // namespace

world::world(double gravity_x, double gravity_y, double scale)
    : scale_(checked_scale(scale)), box2d_(b2Vec2(0, 0)) {
  set_gravity(gravity_x, gravity_y);
  box2d_.SetDestructionListener(this);
}

// Detaches the handles scripts may still hold, so that they answer destroyed() instead of reaching
// into a freed b2World.
world::~world() {
  clear();
}

void world::set_gravity(double x, double y) {
  constexpr const char* call = "World.set_gravity";
  const double gx = physics::checked(x, physics::max_magnitude, call, "gravity");
  const double gy = physics::checked(y, physics::max_magnitude, call, "gravity");
  box2d(call).SetGravity(b2Vec2(static_cast<float>(gx / scale_), static_cast<float>(gy / scale_)));
}

double world::gravity_x() const {
  return box2d_.GetGravity().x * scale_;
}

double world::gravity_y() const {
  return box2d_.GetGravity().y * scale_;
}

b2World& world::box2d(const char* call) {
  if (box2d_.IsLocked()) {
    throw std::runtime_error(fmt::format("[{}] the world is in the middle of a step", call));
  }
  if (cleared_) {
    throw std::runtime_error(fmt::format("[{}] the world has been destroyed", call));
  }
  return box2d_;
}

std::shared_ptr<body> world::add_body(const std::shared_ptr<entity>& e, bodykind kind) {
  constexpr const char* call = "World.add_body";
  b2World& w = box2d(call);
  if (!e->listed()) {
    throw std::runtime_error(fmt::format("[{}] the entity has been destroyed", call));
  }
  if (of_entity_.contains(e.get())) {
    throw std::runtime_error(fmt::format("[{}] the entity has a body already", call));
  }
  // Centred on what it shows; an entity that shows nothing yet is a point at its corner.
  double width = 0;
  double height = 0;
  try {
    width = e->get_width();
    height = e->get_height();
  } catch (const std::runtime_error&) {
    width = height = 0;
  }
  b2BodyDef def;
  def.type = static_cast<b2BodyType>(kind);
  // An entity at x 100 and 40 wide, at 40 pixels per metre, has its centre at 120 pixels, or 3 m.
  def.position.Set(physics::snapped((e->get_x() + width / 2) / scale_),
                   physics::snapped((e->get_y() + height / 2) / scale_));
  const double angle = physics::checked(e->get_angle(), 1e9, call, "angle");
  def.angle = static_cast<float>(angle * b2_pi / 180);
  // Made only after the checks above, so that a refused call leaves no body behind in Box2D.
  b2Body* made = w.CreateBody(&def);
  auto b = std::make_shared<body>(*this, made, e, width / 2, height / 2);
  made->GetUserData().pointer = reinterpret_cast<uintptr_t>(b.get());
  b->slot_ = bodies_.size();
  bodies_.push_back(b);
  of_entity_.emplace(e.get(), b.get());
  return b;
}

// Takes constant time by moving the last body into the freed slot: with five bodies, removing slot
// 1 puts the one from slot 4 there and sets its slot_ to 1. DestroyBody may call EndContact and
// SayGoodbye before it returns, and queue() then still reads the body's tags and takes a reference
// to it.
void world::remove(body& b) {
  b2Body* gone = b.box2d_;
  of_entity_.erase(b.raw_entity());
  // Keeps the body alive through the swap, and to the end of the contacts DestroyBody ends.
  const std::shared_ptr<body> held = bodies_[b.slot_];
  bodies_[b.slot_] = std::move(bodies_.back());
  bodies_[b.slot_]->slot_ = b.slot_;
  bodies_.pop_back();
  box2d_.DestroyBody(gone);
  b.detach();
}

// A joint whose box2d_ is set is still in joints_, as the two end together, and box2d() throws for
// the others; so the search needs no test for failure.
void world::remove(joint& j) {
  b2Joint* gone = j.box2d("Joint.destroy");
  const auto found =
      std::find_if(joints_.begin(), joints_.end(),
                   [&](const std::shared_ptr<joint>& each) { return each.get() == &j; });
  const std::shared_ptr<joint> held = *found;
  joints_.erase(found);
  j.detach();
  box2d_.DestroyJoint(gone);
}

// Box2D calls this for joints that go because one of their bodies does, not for DestroyJoint, so a
// joint taken out by remove() does not come here as well.
void world::SayGoodbye(b2Joint* j) {
  auto* gone = reinterpret_cast<joint*>(j->GetUserData().pointer);
  const auto found =
      std::find_if(joints_.begin(), joints_.end(),
                   [&](const std::shared_ptr<joint>& each) { return each.get() == gone; });
  if (found != joints_.end()) {
    (*found)->detach();
    joints_.erase(found);
  }
}

std::shared_ptr<joint> world::add_joint(const b2JointDef& def) {
  b2Joint* made = box2d("World.add_joint").CreateJoint(&def);
  auto j = std::make_shared<joint>(*this, made);
  made->GetUserData().pointer = reinterpret_cast<uintptr_t>(j.get());
  joints_.push_back(j);
  return j;
}

std::pair<b2Body*, b2Body*> world::pair(const char* call, body& a, body& b) {
  b2Body* first = a.box2d(call);
  b2Body* second = b.box2d(call);
  if (a.get_world() != this || b.get_world() != this) {
    throw std::runtime_error(fmt::format("[{}] the bodies belong to another world", call));
  }
  // Box2D asserts on a joint from a body to itself.
  if (first == second) {
    throw std::runtime_error(fmt::format("[{}] a joint needs two different bodies", call));
  }
  return {first, second};
}

b2Vec2 world::point(const char* call, double x, double y) const {
  return {physics::snapped(physics::checked(x, physics::max_coordinate, call, "x") / scale_),
          physics::snapped(physics::checked(y, physics::max_coordinate, call, "y") / scale_)};
}

template <typename Def, typename... Anchors>
std::shared_ptr<joint> world::join(const char* call, body& a, body& b, bool collide,
                                   Anchors... anchors) {
  // Has to come before Initialize, which reads both bodies: it turns the world anchors into local
  // ones by their present poses, so the joint starts from where the bodies are now. A distance
  // joint takes its length from the gap between its two anchors.
  const auto [first, second] = pair(call, a, b);
  Def def;
  def.Initialize(first, second, anchors...);
  def.collideConnected = collide;
  return add_joint(def);
}

std::shared_ptr<joint> world::revolute(body& a, body& b, double x, double y, bool collide) {
  constexpr const char* call = "World.revolute_joint";
  return join<b2RevoluteJointDef>(call, a, b, collide, point(call, x, y));
}

std::shared_ptr<joint> world::weld(body& a, body& b, double x, double y, bool collide) {
  constexpr const char* call = "World.weld_joint";
  return join<b2WeldJointDef>(call, a, b, collide, point(call, x, y));
}

std::shared_ptr<joint> world::distance(body& a, body& b, double x1, double y1, double x2, double y2,
                                       bool collide) {
  constexpr const char* call = "World.distance_joint";
  return join<b2DistanceJointDef>(call, a, b, collide, point(call, x1, y1), point(call, x2, y2));
}

std::shared_ptr<joint> world::prismatic(body& a, body& b, double x, double y, double ax, double ay,
                                        bool collide) {
  constexpr const char* call = "World.prismatic_joint";
  // Only the direction counts, so the axis is not scaled to metres: 3, 4 and 30, 40 both become
  // 0.6, 0.8.
  b2Vec2 axis(static_cast<float>(physics::checked(ax, physics::max_coordinate, call, "axis")),
              static_cast<float>(physics::checked(ay, physics::max_coordinate, call, "axis")));
  // Box2D divides by the axis's length.
  if (axis.Normalize() < b2_epsilon) {
    throw std::runtime_error(fmt::format("[{}] the axis has no direction", call));
  }
  return join<b2PrismaticJointDef>(call, a, b, collide, point(call, x, y), axis);
}

// The joint holds the body by the point that lies under x, y when it is made; joint::set_target
// later moves where that point is pulled.
std::shared_ptr<joint> world::mouse(body& b, double x, double y, double max_force) {
  constexpr const char* call = "World.mouse_joint";
  b2Body* pulled = b.box2d(call);
  if (b.get_world() != this) {
    throw std::runtime_error(fmt::format("[{}] the body belongs to another world", call));
  }
  b2MouseJointDef def;
  // Both bodies are set before b2LinearStiffness below reads their masses. The spring is not
  // worked out again if the mass changes later.
  def.bodyA = ground();
  def.bodyB = pulled;
  def.target = point(call, x, y);
  def.maxForce = static_cast<float>(
      physics::checked_positive(max_force, physics::max_magnitude, call, "max force") / scale_);
  // Box2D's own example's spring: 5 Hz, critically damped, on the pulled body's mass.
  b2LinearStiffness(def.stiffness, def.damping, 5.0f, 0.7f, def.bodyA, def.bodyB);
  pulled->SetAwake(true);
  return add_joint(def);
}

// Gives a mouse joint its second body: a static one without shapes, made on first need. It is not
// in bodies_, so clear() destroys it separately.
b2Body* world::ground() {
  if (ground_ == nullptr) {
    b2BodyDef def;
    ground_ = box2d("World.ground").CreateBody(&def);
  }
  return ground_;
}

void world::forget(const entity& e) {
  const auto found = of_entity_.find(&e);
  if (found != of_entity_.end()) {
    // Once remove() has erased this entry of the map, the iterator is no longer valid.
    found->second->destroy();
  }
}

void world::clear() {
  quiet_ = true;
  // Bodies go first and take their joints along through SayGoodbye. Each loop relies on destroy()
  // taking the handle out of its list.
  while (!bodies_.empty()) {
    bodies_.back()->destroy();
  }
  while (!joints_.empty()) {
    joints_.back()->destroy();
  }
  if (ground_ != nullptr) {
    box2d_.DestroyBody(ground_);
    ground_ = nullptr;
  }
  contacts_.clear();
  // Set only after the loops, because joint::destroy goes through box2d(), which throws once this
  // is true.
  cleared_ = true;
  // Last: the observer's references may hold what holds this world.
  const auto observer = std::move(observer_);
  // Runs before the local reference is dropped at the closing brace, after which this world may no
  // longer exist.
  listen();
}

void world::set_observer(std::shared_ptr<contactobserver> observer) {
  box2d("World.on_contact");
  const auto previous = std::exchange(observer_, std::move(observer));
  listen();
}

void world::add_one_way() {
  one_way_ = true;
  listen();
}

void world::listen() {
  box2d_.SetContactListener(observer_ != nullptr || one_way_ ? this : nullptr);
}

void world::BeginContact(b2Contact* c) {
  queue(c, true);
}

void world::EndContact(b2Contact* c) {
  if (!quiet_) {
    queue(c, false);
  }
}

// Runs inside Step or DestroyBody, so it only records. Shared references and copied tags let the
// contact be told even after its bodies have been destroyed.
void world::queue(b2Contact* c, bool begins) {
  if (observer_ == nullptr) {
    return;
  }
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  body* a = body_of(fa);
  body* b = body_of(fb);
  if (a == nullptr || b == nullptr) {
    return;
  }
  contact made{begins, a->shared_from_this(), b->shared_from_this(), info_of(fa)->tag,
               info_of(fb)->tag};
  // Sensors produce no contact points, so their normal stays 0, 0.
  if (begins && c->GetManifold()->pointCount > 0) {
    b2WorldManifold m;
    c->GetWorldManifold(&m);
    made.normal_x = m.normal.x;
    made.normal_y = m.normal.y;
  }
  contacts_.push_back(std::move(made));
}

// Box2D calls this before it solves a touching contact and enables a disabled one again at its
// next update, so the choice is made anew each step. With gravity 0, 10, up is 0, -1: a body
// resting on top has normal 0, -1, a dot product of 1, and is held; one coming from below has
// normal 0, 1, a dot product of -1, and passes.
void world::PreSolve(b2Contact* c, const b2Manifold*) {
  if (!one_way_) {
    return;
  }
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  const bool a_one_way = info_of(fa)->one_way;
  if (!a_one_way && !info_of(fb)->one_way) {
    return;
  }
  b2WorldManifold m;
  c->GetWorldManifold(&m);
  // The normal from the platform to the other body, against "up": opposite gravity, or the
  // screen's up without gravity.
  const b2Vec2 normal = a_one_way ? m.normal : -m.normal;
  b2Vec2 up = -box2d_.GetGravity();
  if (up.Normalize() == 0) {
    up.Set(0, -1);
  }
  const b2Body* platform = (a_one_way ? fa : fb)->GetBody();
  const b2Body* other = (a_one_way ? fb : fa)->GetBody();
  const b2Vec2 point = c->GetManifold()->pointCount > 0 ? m.points[0] : other->GetPosition();
  // Relative to the platform and at the touching point, so a body carried up by a moving platform
  // does not count as rising.
  const b2Vec2 rising = other->GetLinearVelocityFromWorldPoint(point) -
                        platform->GetLinearVelocityFromWorldPoint(point);
  // 0.5 is the cosine of 60 degrees, so a surface tilted further than that from level does not
  // hold. The second test lets a body pass while it still moves up through the platform, even if
  // the normal already points up.
  if (b2Dot(normal, up) < 0.5f || b2Dot(rising, up) > b2_linearSlop) {
    c->SetEnabled(false);
  }
}

void world::deliver() {
  // A callback may destroy bodies, which queues the ends of their contacts, read here in turn.
  // One that raises an error leaves what it was told behind, and the rest for the next step.
  struct done {
    std::vector<contact>& queued;
    size_t told = 0;
    ~done() {
      // With three queued and an error raised by the second, told is 2: the first two go and the
      // third stays. The min covers a callback that clears the world and then raises, which leaves
      // told above the size of the emptied queue.
      queued.erase(queued.begin(),
                   queued.begin() + static_cast<std::ptrdiff_t>(std::min(told, queued.size())));
    }
  } delivered{contacts_};
  struct flag {
    bool& raised;
    explicit flag(bool& f) : raised(f) { raised = true; }
    ~flag() { raised = false; }
    flag(const flag&) = delete;
    flag& operator=(const flag&) = delete;
  } delivering(delivering_);
  while (delivered.told < contacts_.size() && observer_ != nullptr) {
    // This and the observer below are copies, because a callback can grow contacts_, which moves
    // its elements, or replace observer_ while it runs. The count goes up before the call, so a
    // contact whose callback raises is not told twice.
    const contact c = contacts_[delivered.told++];
    const auto observer = observer_;
    observer->on_contact(c);
  }
  if (observer_ == nullptr) {
    delivered.told = contacts_.size();
  }
}

void world::advance(double seconds) {
  // A frame run from inside a contact callback leaves this world be.
  if (cleared_ || delivering_ || paused_) {
    return;
  }
  const double dt = 1 / step_rate;
  // Time gathers here until it fills whole steps: 2.5 steps' worth runs two and leaves half a
  // step, which follow() gets as a blend of 0.5.
  left_over_ += seconds;
  // A hair over, so that frames whose lengths sum to a whole step make one in spite of rounding.
  int steps = static_cast<int>(left_over_ / dt + 1e-9);
  if (steps > max_steps) {
    // Slower than real time rather than ever more steps behind.
    steps = max_steps;
    // Drops the whole steps above the bound and keeps the fraction: if max_steps were 5, 8.4
    // steps' worth would become 5.4.
    left_over_ = steps * dt + std::fmod(left_over_, dt);
  }
  // Contacts that ended outside a step (a body destroyed by a script) come first.
  deliver();
  for (int i = 0; i < steps && !cleared_; ++i) {
    // Taken off before the step, so that an error raised by a callback does not make the same time
    // count again.
    left_over_ -= dt;
    run_step(i == steps - 1);
  }
  if (!cleared_) {
    // The hair added to the step count can leave left_over_ slightly below 0, hence the clamp.
    follow(std::clamp(left_over_ / dt, 0.0, 1.0));
  }
}

void world::run_step(bool last) {
  // Entities are placed between the poses before and after the last step, so earlier steps need
  // not be remembered.
  if (last) {
    for (const auto& b : bodies_) {
      b->remember();
    }
  }
  box2d_.Step(static_cast<float>(1 / step_rate), velocity_iterations, position_iterations);
  ++steps_;
  deliver();
}

// Steps whatever paused_ says and leaves left_over_ alone. A count of 0 still delivers queued
// contacts and puts the entities at the latest pose.
void world::step(int count) {
  constexpr const char* call = "World.step";
  box2d(call);
  if (delivering_) {
    throw std::runtime_error(fmt::format("[{}] not from a contact callback", call));
  }
  if (count < 0 || count > max_manual_steps) {
    throw std::runtime_error(fmt::format("[{}] step count out of range: {}, expected 0 to {}", call,
                                         count, max_manual_steps));
  }
  deliver();
  for (int i = 0; i < count && !cleared_; ++i) {
    run_step(i == count - 1);
  }
  if (!cleared_) {
    follow(1);
  }
}

void world::follow(double blend) {
  // Backwards: destroying a body moves the last one into its slot, which was followed already.
  for (size_t i = bodies_.size(); i-- > 0;) {
    body& b = *bodies_[i];
    if (b.entity_gone()) {
      b.destroy();
    } else {
      b.follow(blend, scale_);
    }
  }
}

std::vector<world::hit> world::ray_cast(double x1, double y1, double x2, double y2,
                                        bool all) const {
  constexpr const char* call = "World.ray_cast";
  const b2Vec2 from(
      static_cast<float>(physics::checked(x1, physics::max_coordinate, call, "x1") / scale_),
      static_cast<float>(physics::checked(y1, physics::max_coordinate, call, "y1") / scale_));
  const b2Vec2 to(
      static_cast<float>(physics::checked(x2, physics::max_coordinate, call, "x2") / scale_),
      static_cast<float>(physics::checked(y2, physics::max_coordinate, call, "y2") / scale_));
  std::vector<hit> hits;
  // Box2D asserts on a ray of no length.
  if (cleared_ || b2DistanceSquared(from, to) <= b2_epsilon * b2_epsilon) {
    return hits;
  }
  struct caster final : b2RayCastCallback {
    std::vector<hit>& hits;
    bool all;
    double scale;
    caster(std::vector<hit>& h, bool a, double s) : hits(h), all(a), scale(s) {}
    // The result steers Box2D: -1 skips the fixture, 1 goes on with the whole ray, and a fraction
    // cuts the ray there. When only one hit is wanted, each later report is therefore nearer and
    // replaces the last: after 0.6, a hit at 0.25 is the one kept.
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      body* b = body_of(f);
      if (b == nullptr || f->IsSensor()) {
        return -1;
      }
      hit h{b->shared_from_this(), p.x * scale, p.y * scale, n.x, n.y, fraction};
      if (all) {
        hits.push_back(std::move(h));
        return 1;
      }
      hits.assign(1, std::move(h));
      return fraction;
    }
  } callback(hits, all, scale_);
  box2d_.RayCast(&callback, from, to);
  // Box2D reports fixtures in the order of its tree, not by distance.
  std::sort(hits.begin(), hits.end(),
            [](const hit& a, const hit& b) { return a.fraction < b.fraction; });
  return hits;
}

namespace {
struct collector final : b2QueryCallback {
  std::vector<std::shared_ptr<body>> found;
  std::unordered_set<const body*> seen;
  const b2Vec2* point = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    body* b = body_of(f);
    // The insertion comes last, so a body is marked only when a fixture passes; marked earlier, a
    // body whose first box misses the point would be lost though its second contains it. Without a
    // point, Box2D's bounding boxes decide, so a body merely close to the area can be found too.
    if (b != nullptr && (point == nullptr || f->TestPoint(*point)) && seen.insert(b).second) {
      found.push_back(b->shared_from_this());
    }
    return true;
  }
};
} // namespace

std::vector<std::shared_ptr<body>> world::query(double left, double top, double right,
                                                double bottom) const {
  constexpr const char* call = "World.query";
  b2AABB box;
  box.lowerBound.Set(
      static_cast<float>(physics::checked(left, physics::max_coordinate, call, "left") / scale_),
      static_cast<float>(physics::checked(top, physics::max_coordinate, call, "top") / scale_));
  box.upperBound.Set(
      static_cast<float>(physics::checked(right, physics::max_coordinate, call, "right") / scale_),
      static_cast<float>(physics::checked(bottom, physics::max_coordinate, call, "bottom") /
                         scale_));
  collector c;
  if (!cleared_ && box.lowerBound.x <= box.upperBound.x && box.lowerBound.y <= box.upperBound.y) {
    box2d_.QueryAABB(&c, box);
  }
  // A member of a local is not moved by a plain return, which would copy the vector.
  return std::move(c.found);
}

// The box of no size only picks candidates, and TestPoint then decides by the real shape. Chains
// enclose no area for it, so a body made only of chains is not found.
std::vector<std::shared_ptr<body>> world::at_point(double x, double y) const {
  constexpr const char* call = "World.at_point";
  const b2Vec2 p(
      static_cast<float>(physics::checked(x, physics::max_coordinate, call, "x") / scale_),
      static_cast<float>(physics::checked(y, physics::max_coordinate, call, "y") / scale_));
  collector c;
  c.point = &p;
  b2AABB box;
  box.lowerBound = p;
  box.upperBound = p;
  if (!cleared_) {
    box2d_.QueryAABB(&c, box);
  }
  return std::move(c.found);
}
