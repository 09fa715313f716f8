// emitter: particles that live entirely here, with no entity and no Lua value each: emitted at a
// point, moved, turned, coloured and sized over their lives, and drawn in one geometry call.
#pragma once

#include "graphics/texture.hpp"
#include "graphics/tint.hpp"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class emitter {
public:
  // The most particles one emitter keeps alive, and the most colour or size stops over a life.
  static constexpr uint32_t max_particles = 1000000;
  static constexpr size_t max_stops = 8;
  // Particles further than this from the origin, on either axis, are not drawn.
  static constexpr float far_off = 1048576;

  // From `low` to `high`, picked evenly for each particle.
  struct range {
    float low = 0;
    float high = 0;
  };

  struct settings {
    // Drawn stretched to width x height at size 1: an image, or the blank texture, which
    // rectangles are tinted from.
    std::shared_ptr<const texture> image;
    float width = 4;
    float height = 4;
    // Particles emitted per second while the emitter runs.
    double rate = 0;
    uint32_t max = 1000;
    range life{1, 1};
    range speed{0, 0};
    // The particle's own turn at birth and per second, in degrees, clockwise.
    range angle{0, 0};
    range spin{0, 0};
    // Where particles head, in degrees clockwise from the right, and how wide the fan is.
    float direction = 0;
    float spread = 360;
    float ax = 0;
    float ay = 0;
    // Evenly spaced over a particle's life, first at its birth, last at its end; one stop holds.
    std::vector<tint> colours{tint{}};
    std::vector<float> sizes{1.0f};
  };

  // Where the world is drawn: an offset, a zoom and a turn about the offset's origin, which lands
  // at (to_x, to_y). Every
  // vertex goes through place(), so a camera is applied here and nowhere else.
  struct view {
    float x = 0;
    float y = 0;
    float zoom = 1;
    float angle = 0;
    // Where (x, y) lands.
    float to_x = 0;
    float to_y = 0;
    bool identity() const {
      return x == 0 && y == 0 && zoom == 1 && angle == 0 && to_x == 0 && to_y == 0;
    }
  };

  emitter(settings s, uint32_t seed);

  // New settings; live particles stay (the last ones over a smaller maximum go) and take the new
  // motion and looks from now on.
  void configure(settings s);
  void set_rate(double rate) { settings_.rate = rate; }
  size_t count() const { return particles_.size(); }

  // Moves, ages and expires the particles over `dt` seconds, then emits the frame's share of the
  // rate along the way the emitter went, from `from` to `to`, each aged by its part of the frame.
  // Emits at most `budget` and takes what it emitted from it.
  void step(float dt, SDL_FPoint from, SDL_FPoint to, size_t& budget);
  // `count` at once at `at`, within the maximum and `budget`.
  void burst(uint32_t count, SDL_FPoint at, size_t& budget);

  // Every particle in one call, its colour's alpha times `alpha`, seen through `where`.
  void draw(uint8_t alpha, const view& where) const;
  void draw(uint8_t alpha) const { draw(alpha, view{}); }

private:
  struct particle {
    float x, y, vx, vy;
    float age, life;
    float angle, spin;
  };

  float pick(const range& r);
  void emit(SDL_FPoint at, float age);

  settings settings_;
  uint32_t random_;
  // The fraction of a particle the rate owes from past frames.
  double owed_ = 0;
  std::vector<particle> particles_;
};
