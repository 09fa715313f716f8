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

namespace {
constexpr double pi = std::numbers::pi;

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
double clamped(size_t i, double v) {
  switch (static_cast<motion::property>(i + 1)) {
  case motion::property::x:
  case motion::property::y:
    return std::clamp(v, lowest_int, highest_int);
  case motion::property::angle:
    return v;
  case motion::property::scale:
    return std::clamp(v, 0.0, appearance::max_scale);
  default:
    return std::clamp(v, 0.0, 255.0);
  }
}

uint8_t to_byte(double v) {
  return static_cast<uint8_t>(std::lround(v));
}
} // namespace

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
  written_.fill(std::numeric_limits<double>::quiet_NaN());
}

double motion::read(const entity& e, size_t i) {
  switch (static_cast<property>(i + 1)) {
  case property::x:
    return e.get_x();
  case property::y:
    return e.get_y();
  case property::angle:
    return e.get_angle();
  case property::alpha:
    return e.get_alpha();
  case property::scale:
    return e.get_scale();
  case property::red:
    return e.get_red();
  case property::green:
    return e.get_green();
  case property::blue:
    return e.get_blue();
  }
  return 0;
}

void motion::write(entity& e, size_t i, double v) {
  switch (static_cast<property>(i + 1)) {
  case property::x:
    e.set_x(static_cast<int>(std::lround(v)));
    break;
  case property::y:
    e.set_y(static_cast<int>(std::lround(v)));
    break;
  case property::angle:
    e.set_angle(v);
    break;
  case property::alpha:
    e.set_alpha(to_byte(v));
    break;
  case property::scale:
    e.set_scale(v);
    break;
  case property::red:
    e.set_red(to_byte(v));
    break;
  case property::green:
    e.set_green(to_byte(v));
    break;
  case property::blue:
    e.set_blue(to_byte(v));
    break;
  }
}

bool motion::resync(const entity& e, size_t i) {
  const double now = read(e, i);
  // NaN written compares unequal too: the first step starts from the entity's value.
  if (now == written_[i]) {
    return false;
  }
  value_[i] = now;
  written_[i] = now;
  return true;
}

void motion::set_rate(property p, double per_second, const char* call) {
  rate_[index(p)] = within(per_second, -max_rate, max_rate, call, "rate");
  changed();
}

void motion::set_acceleration(double ax, double ay, const char* call) {
  ax_ = within(ax, -max_rate, max_rate, call, "acceleration");
  ay_ = within(ay, -max_rate, max_rate, call, "acceleration");
  changed();
}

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
  value_[i] = now;
  written_[i] = now;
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

void motion::stop() {
  rate_.fill(0);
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

void motion::changed() {
  active_ = 0;
  for (size_t i = 0; i < properties; ++i) {
    if (rate_[i] != 0 || tweens_[i] || (i == 0 && ax_ != 0) || (i == 1 && ay_ != 0)) {
      active_ |= static_cast<uint8_t>(1u << i);
    }
  }
  if (registry_ != nullptr) {
    registry_->update(*this);
  }
}

bool motion::advance(double dt) {
  if (life_) {
    *life_ -= dt;
    if (*life_ <= 0) {
      return false;
    }
  }
  bool ended = false;
  for (uint8_t bits = active_; bits != 0; bits &= static_cast<uint8_t>(bits - 1)) {
    const auto i = static_cast<size_t>(std::countr_zero(bits));
    if (resync(owner_, i) && tweens_[i]) {
      // Assigned by the script since the last step: it wins over the tween.
      tweens_[i].reset();
      ended = true;
    }
    double v = value_[i];
    if (i < 2) {
      // Velocity first, then position: steady under any frame rate.
      const double a = i == 0 ? ax_ : ay_;
      rate_[i] = std::clamp(rate_[i] + a * dt, -max_rate, max_rate);
    }
    v += rate_[i] * dt;
    if (auto& t = tweens_[i]) {
      t->elapsed += dt;
      const double f = t->seconds > 0 ? std::min(1.0, t->elapsed / t->seconds) : 1.0;
      v = f >= 1 ? t->to : t->from + (t->to - t->from) * eased(t->how, f);
      if (f >= 1) {
        t.reset();
        ended = true;
      }
    }
    v = clamped(i, v);
    value_[i] = v;
    write(owner_, i, v);
    written_[i] = read(owner_, i);
  }
  if (ended) {
    changed();
  }
  return true;
}

void motion::settle(double dt, size_t& budget) {
  if (follows_) {
    const std::shared_ptr<entity> target = followed_.lock();
    if (target && target->listed()) {
      for (size_t i = 0; i < 2; ++i) {
        const double v = clamped(i, read(*target, i) + (i == 0 ? dx_ : dy_));
        value_[i] = v;
        write(owner_, i, v);
        written_[i] = read(owner_, i);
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
    if (written_[0] == owner_.get_x()) {
      at.x = static_cast<float>(value_[0]);
    }
    if (written_[1] == owner_.get_y()) {
      at.y = static_cast<float>(value_[1]);
    }
    emitter_->step(static_cast<float>(dt), last_at_.value_or(at), at, budget);
    last_at_ = at;
  }
}

motion* motions::find(const entity& e) const {
  const auto found = owned_.find(&e);
  return found == owned_.end() ? nullptr : found->second.get();
}

motion& motions::make(entity& e) {
  auto& held = owned_[&e];
  if (!held) {
    held = std::make_unique<motion>(e, this);
  }
  return *held;
}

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
  return motion::max_live_particles - std::min(live, motion::max_live_particles);
}

void motions::compact() {
  if (!holes_) {
    return;
  }
  holes_ = false;
  std::erase(early_, nullptr);
  std::erase(late_, nullptr);
  for (size_t i = 0; i < early_.size(); ++i) {
    early_[i]->early_at = i;
  }
  for (size_t i = 0; i < late_.size(); ++i) {
    late_[i]->late_at = i;
  }
}
