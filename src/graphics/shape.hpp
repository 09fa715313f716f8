// shape: a look made of triangles: a filled circle, a ring (an outlined circle), a thick line or
// an outlined rectangle. The triangles are kept about the shape's centre and only moved, turned
// and scaled into a kept vertex buffer when drawn, so a frame allocates nothing; a circle is
// rebuilt with more or fewer segments only when its drawn radius needs it.
#pragma once

#include "graphics/size.hpp"
#include "graphics/tint.hpp"
#include "platform/renderer.hpp"

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <vector>

class shape {
public:
  static constexpr int max_radius = 8192;
  static constexpr int max_length = 16384;
  static constexpr int max_thickness = 16384;
  // Segments of a circle: enough that no edge strays a quarter pixel from the true circle, within
  // these bounds whatever its drawn radius.
  static constexpr int min_segments = 8;
  static constexpr int max_segments = 512;

  // Each draws untextured triangles in the entity's colour, blended by alpha, on `renderer`.
  // Sizes are checked by the caller (appearance).
  //
  // A circle of `radius`; filled when `thickness` is below 0 or reaches the radius, else a ring
  // of that thickness inside it.
  static std::unique_ptr<shape> circle(int radius, int thickness,
                                       std::shared_ptr<renderer> renderer);
  // A line from the entity's position to `dx`, `dy` from it, `thickness` across, its ends cut
  // square at the two points.
  static std::unique_ptr<shape> line(int dx, int dy, int thickness,
                                     std::shared_ptr<renderer> renderer);
  // The outline of a `width` x `height` rectangle, `thickness` inside its edges.
  static std::unique_ptr<shape> outline(int width, int height, int thickness,
                                        std::shared_ptr<renderer> renderer);

  shape(const shape&) = delete;
  shape& operator=(const shape&) = delete;

  // What width and height report: the box of the circle or rectangle, or of the line's ends.
  const ::size& dimensions() const { return dimensions_; }
  // Where that box's top-left corner is from the entity's position: (0, 0) but for a line going
  // left or up.
  SDL_FPoint corner() const { return corner_; }
  // How far from the centre of that box any point drawn lies, unscaled: a thick line's ends and
  // sides reach past its box.
  float reach() const { return reach_; }

  // Centred on (`x`, `y`), `scale` times its size, turned `angle` degrees clockwise.
  void draw(float x, float y, double scale, double angle, const tint& colour) const;

private:
  enum class kind : uint8_t { circle, ring, polygon };
  shape(kind k, ::size dimensions, SDL_FPoint corner, std::shared_ptr<::renderer> renderer);

  // The circle's points for `segments`: outer ones, then for a ring the inner ones.
  void build_circle(int segments) const;
  void set_indices(std::vector<int> indices);
  void fit_vertices() const;

  kind kind_;
  ::size dimensions_;
  SDL_FPoint corner_;
  std::shared_ptr<renderer> renderer_;
  float radius_ = 0;
  float inner_ = 0;
  // How far from the centre any point is, unscaled: what the draw checks against the view.
  float reach_ = 0;
  // About the centre, unscaled; rebuilt for a circle whose segment count changes.
  mutable std::vector<SDL_FPoint> model_;
  mutable std::vector<int> indices_;
  mutable int segments_ = 0;
  // The scale segments_ was worked out for; none yet.
  mutable double drawn_scale_ = -1;
  // Written every draw, in place.
  mutable std::vector<SDL_Vertex> vertices_;
};
