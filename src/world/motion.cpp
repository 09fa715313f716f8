/*
 * Moves entities, counts down their lifetimes and feeds their emitters without a script call per
 * frame. Setters on a motion record what is wanted and end in changed(), which rebuilds the bit
 * masks and has the registry list the motion for the passes it needs. Early in the frame advance()
 * steps lifetime, rates and tweens; after the scripts' callbacks settle() places followers and
 * steps the emitter. Each property's channel keeps an unrounded value beside the one last written
 * to the entity, and a difference between the latter and the entity reveals an assignment from
 * outside.
 */
#include "world/motion.hpp"

#include "graphics/appearance.hpp"
#include "platform/failure.hpp"
#include "world/entity.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <numbers>
#include <utility>

namespace {
constexpr double pi = std::numbers::pi;

// Maps progress from 0 to 1 onto the fraction of the way covered. The back and elastic curves
// leave that range: in_back at 0.5 gives about -0.088, so a tween from 0 to 100 dips to -8.8.
// Hence step() clamps after easing.
double eased(motion::ease how, double t) {
  using e = motion::ease;
  constexpr double c1 = 1.70158;
  constexpr double c3 = c1 + 1;
  switch (how) {
  case e::linear:
    return t;
  case e::in_quad:
    return t * t;
  case e::out_quad:
    return 1 - (1 - t) * (1 - t);
  case e::in_out_quad:
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
  case e::in_cubic:
    return t * t * t;
  case e::out_cubic:
    return 1 - std::pow(1 - t, 3);
  case e::in_out_cubic:
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
  case e::in_sine:
    return 1 - std::cos(t * pi / 2);
  case e::out_sine:
    return std::sin(t * pi / 2);
  case e::in_out_sine:
    return -(std::cos(pi * t) - 1) / 2;
  case e::in_back:
    return c3 * t * t * t - c1 * t * t;
  case e::out_back:
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
  case e::out_bounce: {
    // Since n is d squared, each parabola reaches 1 where it meets the next: at t = 1/d the first
    // gives 1, and the second 0.25 + 0.75.
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) {
      return n * t * t;
    }
    if (t < 2 / d) {
      t -= 1.5 / d;
      return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
      t -= 2.25 / d;
      return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
  }
  case e::out_elastic:
    // The formula gives about 1.0005 at t = 1, so the ends are returned exactly.
    if (t <= 0 || t >= 1) {
      return t <= 0 ? 0 : 1;
    }
    return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * pi / 3)) + 1;
  }
  return t;
}

constexpr double lowest_int = std::numeric_limits<int32_t>::min();
constexpr double highest_int = std::numeric_limits<int32_t>::max();

// What each property may hold: positions saturate at the integers' ends, colours and alpha at a
// byte's.
template <size_t I> double clamped(double v) {
  // The enumeration counts from 1, the channels from 0.
  constexpr auto p = static_cast<motion::property>(I + 1);
  if constexpr (p == motion::property::x || p == motion::property::y) {
    return std::clamp(v, lowest_int, highest_int);
  } else if constexpr (p == motion::property::angle) {
    return v;
  } else if constexpr (p == motion::property::scale) {
    // set_scale throws outside this range, so an overshooting curve or a long-running rate has to
    // be cut here.
    return std::clamp(v, 0.0, appearance::max_scale);
  } else {
    return std::clamp(v, 0.0, 255.0);
  }
}

uint8_t to_byte(double v) {
  return static_cast<uint8_t>(std::lround(v));
}
} // namespace

// Returns the value so that a setter can check and assign in one expression. The test is negated
// as a whole because NaN fails both comparisons and must be rejected too.
double motion::within(double value, double low, double high, const char* call, const char* what) {
  if (!(value >= low && value <= high)) {
    throw failure::error(call, fmt::format("{} out of range", what),
                         fmt::format("{}, expected a number from {} to {}",
                                     std::isnan(value) ? "nan" : fmt::format("{}", value), low,
                                     high));
  }
  return value;
}

motion::motion(entity& owner, motions* registry) : owner_(owner), registry_(registry) {
  // Nothing written yet: the first step takes the entity's values.
  for (channel& c : channels_) {
    // NaN equals no number, so the comparison in step() is sure to see a difference.
    c.written = std::numeric_limits<double>::quiet_NaN();
  }
}

template <size_t I> double motion::get(const entity& e) {
  constexpr auto p = static_cast<property>(I + 1);
  if constexpr (p == property::x) {
    return e.get_x();
  } else if constexpr (p == property::y) {
    return e.get_y();
  } else if constexpr (p == property::angle) {
    return e.get_angle();
  } else if constexpr (p == property::alpha) {
    return e.get_alpha();
  } else if constexpr (p == property::scale) {
    return e.get_scale();
  } else if constexpr (p == property::red) {
    return e.get_red();
  } else if constexpr (p == property::green) {
    return e.get_green();
  } else {
    return e.get_blue();
  }
}

template <size_t I> void motion::put(entity& e, double v) {
  constexpr auto p = static_cast<property>(I + 1);
  if constexpr (p == property::x) {
    e.set_x(static_cast<int>(std::lround(v)));
  } else if constexpr (p == property::y) {
    e.set_y(static_cast<int>(std::lround(v)));
  } else if constexpr (p == property::angle) {
    e.set_angle(v);
  } else if constexpr (p == property::alpha) {
    e.set_alpha(to_byte(v));
  } else if constexpr (p == property::scale) {
    e.set_scale(v);
  } else if constexpr (p == property::red) {
    e.set_red(to_byte(v));
  } else if constexpr (p == property::green) {
    e.set_green(to_byte(v));
  } else {
    e.set_blue(to_byte(v));
  }
}

// Turns a run-time index into the matching template instance: the fold stops at the first match,
// and an index past the last property yields 0.
double motion::read(const entity& e, size_t i) {
  return [&]<size_t... I>(std::index_sequence<I...>) {
    double v = 0;
    ((i == I ? (v = get<I>(e), true) : false) || ...);
    return v;
  }
  (std::make_index_sequence<properties>{});
}

void motion::place(entity& e, size_t i, double v) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((i == I ? (put<I>(e, clamped<I>(v)), true) : false) || ...);
  }
  (std::make_index_sequence<properties>{});
}

void motion::set_rate(property p, double per_second, const char* call) {
  channels_[index(p)].rate = within(per_second, -max_rate, max_rate, call, "rate");
  changed();
}

// Acceleration works by changing the rates of x and y, so setting it back to 0 keeps the speed
// gained.
void motion::set_acceleration(double ax, double ay, const char* call) {
  ax_ = within(ax, -max_rate, max_rate, call, "acceleration");
  ay_ = within(ay, -max_rate, max_rate, call, "acceleration");
  changed();
}

// No value cancels the countdown; 0 ends the entity at its next advance.
void motion::set_lifetime(std::optional<double> seconds, const char* call) {
  if (seconds) {
    within(*seconds, 0, max_seconds, call, "lifetime");
  }
  life_ = seconds;
  changed();
}

void motion::tween(property p, double target, double seconds, ease how, const char* call) {
  const size_t i = index(p);
  const double now = read(owner_, i);
  within(target, -max_rate * max_seconds, max_rate * max_seconds, call, "target");
  within(seconds, 0, max_seconds, call, "duration");
  // Starts from what the entity holds now, and marks that as written so that the first step does
  // not mistake an earlier assignment for one that should cancel this tween.
  channels_[i].value = now;
  channels_[i].written = now;
  tweens_[i] = tweening_state{now, target, seconds, 0, how};
  changed();
}

void motion::stop_tween(property p) {
  tweens_[index(p)].reset();
  changed();
}

void motion::stop_tweens() {
  tweens_.fill(std::nullopt);
  changed();
}

bool motion::tweening() const {
  return std::any_of(tweens_.begin(), tweens_.end(), [](const auto& t) { return t.has_value(); });
}

void motion::follow(const std::shared_ptr<entity>& target, double dx, double dy) {
  followed_ = target;
  follows_ = target != nullptr;
  dx_ = within(dx, lowest_int, highest_int, "Entity.follow", "offset");
  dy_ = within(dy, lowest_int, highest_int, "Entity.follow", "offset");
  changed();
}

// A running lifetime and the emitter carry on.
void motion::stop() {
  for (channel& c : channels_) {
    c.rate = 0;
  }
  ax_ = 0;
  ay_ = 0;
  tweens_.fill(std::nullopt);
  followed_.reset();
  follows_ = false;
  changed();
}

void motion::set_emitter(emitter::settings s) {
  if (emitter_) {
    emitter_->configure(std::move(s));
  } else {
    emitter_ = std::make_unique<::emitter>(std::move(s), registry_ ? registry_->next_seed() : 1);
  }
  changed();
}

void motion::clear_emitter() {
  emitter_.reset();
  // A later emitter must not start from the place where this one left off.
  last_at_.reset();
  changed();
}

void motion::burst(uint32_t count) {
  if (!emitter_ || registry_ == nullptr) {
    return;
  }
  size_t budget = registry_->budget();
  emitter_->burst(count, {static_cast<float>(owner_.get_x()), static_cast<float>(owner_.get_y())},
                  budget);
}

bool motion::moves() const {
  return active_ != 0 || life_.has_value();
}

// Has to follow each change to what the masks and lists depend on, since step() and the passes
// consult only those. A rate at index 0 and a tween at index 3 give active_ 0b1001 and tweened_
// 0b1000. Acceleration counts even at rate 0, or it could never start a movement.
void motion::changed() {
  active_ = 0;
  tweened_ = 0;
  for (size_t i = 0; i < properties; ++i) {
    if (tweens_[i]) {
      tweened_ |= static_cast<uint8_t>(1u << i);
    }
    if (channels_[i].rate != 0 || tweens_[i] || (i == 0 && ax_ != 0) || (i == 1 && ay_ != 0)) {
      active_ |= static_cast<uint8_t>(1u << i);
    }
  }
  if (registry_ != nullptr) {
    registry_->update(*this);
  }
}

// Returns false once the lifetime has run out, without stepping anything more.
bool motion::advance(double dt) {
  if (life_) {
    *life_ -= dt;
    if (*life_ <= 0) {
      return false;
    }
  }
  const uint8_t bits = active_;
  // One step per active property, each compiled for its own: no dispatch per value.
  const bool ended = [&]<size_t... I>(std::index_sequence<I...>) {
    // A plain | does not short-circuit, so the remaining properties still step after one tween has
    // ended.
    return ((((bits >> I) & 1u) != 0 ? step<I>(dt) : false) | ...);
  }
  (std::make_index_sequence<properties>{});
  if (ended) {
    changed();
  }
  return true;
}

template <size_t I> bool motion::step(double dt) {
  bool ended = false;
  const double now = get<I>(owner_);
  // Compares with the rounded value read back, so the fraction survives between steps: from x =
  // 10, rate 30 at 1/60 s gives values 10.5, 11, 11.5 while the entity shows 11, 11, 12. Assigning
  // the number already shown goes unnoticed.
  if (now != channels_[I].written) {
    // Assigned by the script since the last step (or never written): it wins over the tween.
    channels_[I].value = now;
    if (((tweened_ >> I) & 1u) != 0 && tweens_[I] && !std::isnan(channels_[I].written)) {
      tweens_[I].reset();
      ended = true;
    }
  }
  double v = channels_[I].value;
  if constexpr (I < 2) {
    // Velocity first, then position: steady under any frame rate.
    const double a = I == 0 ? ax_ : ay_;
    if (a != 0) {
      channels_[I].rate = std::clamp(channels_[I].rate + a * dt, -max_rate, max_rate);
    }
  }
  v += channels_[I].rate * dt;
  if (((tweened_ >> I) & 1u) == 0) {
    // No tween: the common case, which touches nothing more.
  } else if (auto& t = tweens_[I]) {
    t->elapsed += dt;
    const double f = t->seconds > 0 ? std::min(1.0, t->elapsed / t->seconds) : 1.0;
    // Replaces v, so a tween overrides the rate while it runs. The end is the exact target,
    // whatever the curve yields; a duration of 0 gets there in one step.
    v = f >= 1 ? t->to : t->from + (t->to - t->from) * eased(t->how, f);
    if (f >= 1) {
      t.reset();
      ended = true;
    }
  }
  v = clamped<I>(v);
  // Stored clamped, so that a rate pushing against a limit builds up no excess to undo when it
  // reverses.
  channels_[I].value = v;
  put<I>(owner_, v);
  channels_[I].written = get<I>(owner_);
  return ended;
}

void motion::settle(double dt, size_t& budget) {
  if (follows_) {
    const std::shared_ptr<entity> target = followed_.lock();
    // A target that is gone or no longer listed ends the following for good; the entity stays
    // where it was last placed.
    if (target && target->listed()) {
      for (size_t i = 0; i < 2; ++i) {
        const double v = read(*target, i) + (i == 0 ? dx_ : dy_);
        place(owner_, i, v);
        // Keeps the fraction for the emitter: a leader at 10 with offset 2.5 puts the entity at 13
        // and its emitter at 12.5.
        channels_[i].value = std::clamp(v, lowest_int, highest_int);
        channels_[i].written = read(owner_, i);
      }
    } else {
      followed_.reset();
      follows_ = false;
      changed();
    }
  }
  if (emitter_) {
    SDL_FPoint at{static_cast<float>(owner_.get_x()), static_cast<float>(owner_.get_y())};
    // Between the integers, where the motion keeps the entity.
    if (channels_[0].written == owner_.get_x()) {
      at.x = static_cast<float>(channels_[0].value);
    }
    if (channels_[1].written == owner_.get_y()) {
      at.y = static_cast<float>(channels_[1].value);
    }
    emitter_->step(static_cast<float>(dt), last_at_.value_or(at), at, budget);
    last_at_ = at;
  }
}

motion* motions::find(const entity& e) const {
  const auto found = owned_.find(&e);
  return found == owned_.end() ? nullptr : found->second.get();
}

// The motion lives behind its own pointer, so the reference stays good while others are added. It
// joins no list until a setter calls changed().
motion& motions::make(entity& e) {
  auto& held = owned_[&e];
  if (!held) {
    held = std::make_unique<motion>(e, this);
  }
  return *held;
}

// Leaving a list only empties the slot, so a pass walking it by index neither skips nor repeats a
// motion; compact() closes the gaps later.
void motions::update(motion& m) {
  const auto place = [&](std::vector<motion*>& list, size_t& at, bool wanted) {
    if (wanted && at == motion::nowhere) {
      at = list.size();
      list.push_back(&m);
    } else if (!wanted && at != motion::nowhere) {
      list[at] = nullptr;
      at = motion::nowhere;
      holes_ = true;
    }
  };
  place(early_, m.early_at, m.moves());
  place(late_, m.late_at, m.settles());
}

// Must run before the entity's memory is reused, since motions are keyed by address and a new
// entity there would inherit this one. The list slots are emptied first because they hold plain
// pointers.
void motions::forget(const entity& e) {
  const auto found = owned_.find(&e);
  if (found == owned_.end()) {
    return;
  }
  motion& m = *found->second;
  for (auto [list, at] : {std::pair{&early_, &m.early_at}, std::pair{&late_, &m.late_at}}) {
    if (*at != motion::nowhere) {
      (*list)[*at] = nullptr;
      holes_ = true;
    }
  }
  owned_.erase(found);
}

void motions::settle(double dt) {
  // Counted once, then passed by reference through the whole pass, so the emitters share one
  // limit.
  size_t left = budget();
  for (size_t i = 0; i < late_.size(); ++i) {
    if (motion* m = late_[i]) {
      m->settle(dt, left);
    }
  }
  compact();
}

size_t motions::budget() const {
  size_t live = 0;
  for (const motion* m : late_) {
    if (m != nullptr && m->emitter() != nullptr) {
      live += m->emitter()->count();
    }
  }
  // The min keeps the unsigned subtraction from wrapping when the count exceeds the limit; the
  // result is then 0.
  return motion::max_live_particles - std::min(live, motion::max_live_particles);
}

void motions::compact() {
  if (!holes_) {
    return;
  }
  holes_ = false;
  std::erase(early_, nullptr);
  std::erase(late_, nullptr);
  // Erasing shifts what follows: in [a, null, b], b moves from 2 to 1. With a stale position,
  // update() would later empty the wrong slot.
  for (size_t i = 0; i < early_.size(); ++i) {
    early_[i]->early_at = i;
  }
  for (size_t i = 0; i < late_.size(); ++i) {
    late_[i]->late_at = i;
  }
}
