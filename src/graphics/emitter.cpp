#include "graphics/emitter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace {
constexpr float radians = std::numbers::pi_v<float> / 180.0f;

// The value at `t` (0 to 1) of stops spread evenly over a life.
template <typename T, typename F> auto over_life(const std::vector<T>& stops, float t, F&& mix) {
  if (stops.size() == 1) {
    return stops.front();
  }
  const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(stops.size() - 1);
  const size_t i = std::min(static_cast<size_t>(at), stops.size() - 2);
  return mix(stops[i], stops[i + 1], at - static_cast<float>(i));
}

uint8_t mix_byte(uint8_t a, uint8_t b, float f) {
  return static_cast<uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - a) * f + 0.5f);
}
} // namespace

emitter::emitter(settings s, uint32_t seed) : settings_(std::move(s)), random_(seed | 1u) {}

void emitter::configure(settings s) {
  settings_ = std::move(s);
  if (particles_.size() > settings_.max) {
    particles_.resize(settings_.max);
  }
}

float emitter::pick(const range& r) {
  // xorshift32: cheap, and the same particles on every run.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  const float unit = static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
  return r.low + (r.high - r.low) * unit;
}

void emitter::emit(SDL_FPoint at, float age) {
  const float half = settings_.spread / 2;
  const float heading = (settings_.direction + pick({-half, half})) * radians;
  const float speed = pick(settings_.speed);
  particle p{};
  p.life = std::max(pick(settings_.life), 1e-6f);
  p.vx = std::cos(heading) * speed;
  p.vy = std::sin(heading) * speed;
  p.angle = pick(settings_.angle);
  p.spin = pick(settings_.spin);
  // Born `age` seconds ago along the way: where it would be by now.
  p.x = at.x + p.vx * age;
  p.y = at.y + p.vy * age;
  p.age = age;
  particles_.push_back(p);
}

void emitter::step(float dt, SDL_FPoint from, SDL_FPoint to, size_t& budget) {
  const float ax = settings_.ax * dt;
  const float ay = settings_.ay * dt;
  for (size_t i = 0; i < particles_.size();) {
    particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) {
      // Order within an emitter does not matter: its particles blend alike.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.vx += ax;
    p.vy += ay;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.angle += p.spin * dt;
    ++i;
  }
  owed_ += settings_.rate * dt;
  if (owed_ < 1) {
    return;
  }
  const double whole = std::floor(owed_);
  owed_ -= whole;
  const size_t room = settings_.max - std::min<size_t>(settings_.max, particles_.size());
  const size_t n = std::min({static_cast<size_t>(std::min(whole, 4294967295.0)), room, budget});
  budget -= n;
  if (n == 0) {
    // Nothing is owed for a time the emitter was full.
    owed_ = 0;
    return;
  }
  particles_.reserve(particles_.size() + n);
  for (size_t k = 0; k < n; ++k) {
    // Spread over the frame: the first born at its start and at `from`, the last at its end.
    const float f = (static_cast<float>(k) + 1.0f) / static_cast<float>(n);
    emit({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, dt * (1.0f - f));
  }
}

void emitter::burst(uint32_t count, SDL_FPoint at, size_t& budget) {
  const size_t room = settings_.max - std::min<size_t>(settings_.max, particles_.size());
  const size_t n = std::min({static_cast<size_t>(count), room, budget});
  budget -= n;
  particles_.reserve(particles_.size() + n);
  for (size_t k = 0; k < n; ++k) {
    emit(at, 0);
  }
}

void emitter::draw(uint8_t alpha, const view& where) const {
  if (particles_.empty() || alpha == 0 || !settings_.image) {
    return;
  }
  const size_t n = particles_.size();
  const bool plain = where.identity();
  const float zoom = where.zoom;
  const float vc = std::cos(where.angle * radians) * zoom;
  const float vs = std::sin(where.angle * radians) * zoom;
  const auto place = [&](float x, float y) {
    if (plain) {
      return SDL_FPoint{x, y};
    }
    const float dx = x - where.x;
    const float dy = y - where.y;
    return SDL_FPoint{where.to_x + dx * vc - dy * vs, where.to_y + dx * vs + dy * vc};
  };
  const float half_w = settings_.width / 2;
  const float half_h = settings_.height / 2;
  // Colour and size over a life in 256 steps, worked out once a draw rather than per particle.
  constexpr size_t steps = 256;
  std::array<SDL_Color, steps> colours;
  std::array<float, steps> sizes;
  for (size_t k = 0; k < steps; ++k) {
    const float t = static_cast<float>(k) / (steps - 1);
    const tint c = over_life(settings_.colours, t, [](tint a, tint b, float f) {
      return tint{mix_byte(a.red, b.red, f), mix_byte(a.green, b.green, f),
                  mix_byte(a.blue, b.blue, f), mix_byte(a.alpha, b.alpha, f)};
    });
    colours[k] = {c.red, c.green, c.blue, static_cast<uint8_t>((c.alpha * alpha + 127) / 255)};
    sizes[k] =
        over_life(settings_.sizes, t, [](float a, float b, float f) { return a + (b - a) * f; });
  }
  SDL_Vertex* const room = settings_.image->quad_room(n);
  SDL_Vertex* v = room;
  for (const particle& p : particles_) {
    // Far off any window: not drawn, so that no renderer meets coordinates its integers overflow.
    if (!(std::abs(p.x) <= far_off && std::abs(p.y) <= far_off)) {
      continue;
    }
    const auto k = static_cast<size_t>(std::min(p.age / p.life, 1.0f) * (steps - 1));
    const SDL_Color colour = colours[k];
    const float s = sizes[k];
    const float w = half_w * s;
    const float h = half_h * s;
    // The corners, turned about the particle's centre.
    float cx = 1;
    float sy = 0;
    if (p.angle != 0) {
      cx = std::cos(p.angle * radians);
      sy = std::sin(p.angle * radians);
    }
    const float ux = w * cx;
    const float uy = w * sy;
    const float wx = -h * sy;
    const float wy = h * cx;
    v[0] = {place(p.x - ux - wx, p.y - uy - wy), colour, {0, 0}};
    v[1] = {place(p.x + ux - wx, p.y + uy - wy), colour, {1, 0}};
    v[2] = {place(p.x + ux + wx, p.y + uy + wy), colour, {1, 1}};
    v[3] = {place(p.x - ux + wx, p.y - uy + wy), colour, {0, 1}};
    v += 4;
  }
  settings_.image->draw_quads(static_cast<size_t>(v - room) / 4);
}
