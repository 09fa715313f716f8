// motion: what moves an entity without a script call: rates of change of its position, angle,
// alpha, scale and colour, tweens of them to a target, a lifetime, an entity it follows and the
// particles it emits. `motions` is the entity manager's list of the entities that have one, which
// the main loop advances before the update callbacks (rates, tweens, lifetimes) and after them
// (following and emitting); an entity without one is on neither list.
#pragma once

#include "graphics/emitter.hpp"

#include <SDL.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class entity;
class motions;

class motion {
public:
  // What rates and tweens change; the numbers scripts name them by.
  enum class property : uint8_t { x = 1, y, angle, alpha, scale, red, green, blue };
  static constexpr size_t properties = 8;
  enum class ease : uint8_t {
    linear = 1,
    in_quad,
    out_quad,
    in_out_quad,
    in_cubic,
    out_cubic,
    in_out_cubic,
    in_sine,
    out_sine,
    in_out_sine,
    in_back,
    out_back,
    out_bounce,
    out_elastic
  };
  static constexpr uint8_t last_ease = static_cast<uint8_t>(ease::out_elastic);
  // The largest rate (per second) and acceleration (per second squared) a script may set, the
  // longest lifetime and tween, in seconds; beyond them a number means a mistake.
  static constexpr double max_rate = 1e9;
  static constexpr double max_seconds = 1e9;
  // The most particles alive in all emitters of one engine: together with an emitter's own
  // maximum, what bounds their memory (about 140 bytes each).
  static constexpr size_t max_live_particles = 2000000;

  // Kept by the registry, which it reports its changes to; without one (nullptr), a motion only
  // checks what it is given.
  motion(entity& owner, motions* registry);

  // `value` when it lies from `low` to `high`; else throws "[call] <what> out of range: <value>,
  // expected a number from <low> to <high>".
  static double within(double value, double low, double high, const char* call, const char* what);
  motion(const motion&) = delete;
  motion& operator=(const motion&) = delete;

  // Per second; x and y are the velocity. Throws std::runtime_error naming `call` for a rate
  // that is not a finite number within max_rate.
  void set_rate(property p, double per_second, const char* call);
  double rate(property p) const { return channels_[index(p)].rate; }
  void set_acceleration(double ax, double ay, const char* call);
  double acceleration_x() const { return ax_; }
  double acceleration_y() const { return ay_; }

  // Destroyed (as Engine:destroy does) once `seconds` more have passed; nullopt never.
  void set_lifetime(std::optional<double> seconds, const char* call);
  std::optional<double> lifetime() const { return life_; }

  // From the entity's value now to `target` over `seconds` (0: at the next frame), replacing a
  // tween of the same property. Setting the property meanwhile ends the tween.
  void tween(property p, double target, double seconds, ease how, const char* call);
  void stop_tween(property p);
  void stop_tweens();
  bool tweening(property p) const { return tweens_[index(p)].has_value(); }
  bool tweening() const;

  // Placed at the followed entity's position plus (dx, dy) every frame after the update
  // callbacks; nullptr follows nothing. One that is destroyed is followed no more, and the
  // follower stays where it was.
  void follow(const std::shared_ptr<entity>& target, double dx, double dy);
  // Every rate, acceleration, tween and following stops; lifetime and emitter stay.
  void stop();

  // The emitter, made on first use with these settings; nullptr until then.
  void set_emitter(emitter::settings s);
  void clear_emitter();
  ::emitter* emitter() const { return emitter_.get(); }
  // `count` particles at once at the entity's position, within the engine's budget.
  void burst(uint32_t count);

  // The early step, before the update callbacks: rates, tweens and lifetime over `dt`. False
  // when the lifetime is over.
  bool advance(double dt);
  // The late step, after them: following, then emitting from where the entity went this frame.
  void settle(double dt, size_t& budget);
  // Whether the late step has anything to do.
  bool settles() const { return emitter_ || follows_; }

  // The registry's bookkeeping: where the motion sits on its lists.
  static constexpr size_t nowhere = SIZE_MAX;
  size_t early_at = nowhere;
  size_t late_at = nowhere;
  entity& owner() const { return owner_; }
  bool moves() const;

private:
  struct tweening_state {
    double from;
    double to;
    double seconds;
    double elapsed;
    ease how;
  };
  static size_t index(property p) { return static_cast<size_t>(p) - 1; }
  // Reads and writes one property of the entity, the number at compile time or not; place()
  // keeps the value to the property's bounds.
  template <size_t I> static double get(const entity& e);
  template <size_t I> static void put(entity& e, double value);
  static double read(const entity& e, size_t i);
  static void place(entity& e, size_t i, double value);
  // Advances property I; true when its tween ended.
  template <size_t I> bool step(double dt);
  // Keeps what is active, and the lists, in step with what the motion does.
  void changed();

  entity& owner_;
  motions* registry_;
  // A bit per property with a rate or a tween.
  uint8_t active_ = 0;
  // A bit per property with a tween.
  uint8_t tweened_ = 0;
  // Per property, side by side, so that a step reads one place: the rate; the exact value, which
  // the entity's integers round; and what was last written, read back.
  struct channel {
    double rate = 0;
    double value = 0;
    double written = 0;
  };
  std::array<channel, properties> channels_{};
  double ax_ = 0;
  double ay_ = 0;
  std::array<std::optional<tweening_state>, properties> tweens_{};
  std::optional<double> life_;
  bool follows_ = false;
  std::weak_ptr<entity> followed_;
  double dx_ = 0;
  double dy_ = 0;
  // Where the emitter was at the end of the last late step.
  std::optional<SDL_FPoint> last_at_;
  std::unique_ptr<::emitter> emitter_;
};

class motions {
public:
  motions() = default;
  motions(const motions&) = delete;
  motions& operator=(const motions&) = delete;

  // The motion of a listed entity, nullptr while it has none; make() gives it one.
  motion* find(const entity& e) const;
  motion& make(entity& e);
  // Puts the motion on the lists it needs, takes it off those it no longer needs.
  void update(motion& m);
  // The entity's motion goes: it moves no more.
  void forget(const entity& e);

  // The early step of every entity with motion; `expire` gets each whose lifetime ends, after
  // its step, and may forget it.
  template <typename F> void advance(double dt, F&& expire) {
    for (size_t i = 0; i < early_.size(); ++i) {
      if (motion* m = early_[i]) {
        if (!m->advance(dt)) {
          expire(m->owner());
        }
      }
    }
    compact();
  }
  void settle(double dt);
  // Particles that may still be emitted across the engine.
  size_t budget() const;
  uint32_t next_seed() { return seed_ += 0x9E3779B9u; }

private:
  void compact();

  std::unordered_map<const entity*, std::unique_ptr<motion>> owned_;
  std::vector<motion*> early_;
  std::vector<motion*> late_;
  bool holes_ = false;
  uint32_t seed_ = 0;
};
