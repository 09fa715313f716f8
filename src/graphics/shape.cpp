#include "graphics/shape.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The segments a circle of this drawn radius needs: no chord's middle further than a quarter
// pixel inside the circle, in steps of four so that the circle reaches its box on every side.
int segments_for(double radius) {
  constexpr double error = 0.25;
  if (!(radius > error)) {
    return shape::min_segments;
  }
  const double needed = M_PI / std::acos(1.0 - error / radius);
  if (!(needed < shape::max_segments)) {
    return shape::max_segments;
  }
  return std::max(shape::min_segments, (static_cast<int>(std::ceil(needed)) + 3) / 4 * 4);
}
} // namespace

shape::shape(kind k, ::size dimensions, SDL_FPoint corner, std::shared_ptr<::renderer> renderer)
    : kind_(k), dimensions_(dimensions), corner_(corner), renderer_(std::move(renderer)) {}

std::unique_ptr<shape> shape::circle(int radius, int thickness,
                                     std::shared_ptr<::renderer> renderer) {
  const bool filled = thickness < 0 || thickness >= radius;
  std::unique_ptr<shape> made(new shape(filled ? kind::circle : kind::ring,
                                        ::size(2 * radius, 2 * radius), {0, 0},
                                        std::move(renderer)));
  made->radius_ = static_cast<float>(radius);
  made->reach_ = made->radius_;
  made->inner_ = filled ? 0.0F : static_cast<float>(radius - thickness);
  if (radius == 0 || thickness == 0) {
    // Nothing to draw: no segments, no vertices.
    made->radius_ = 0;
  }
  return made;
}

std::unique_ptr<shape> shape::line(int dx, int dy, int thickness,
                                   std::shared_ptr<::renderer> renderer) {
  std::unique_ptr<shape> made(
      new shape(kind::polygon, ::size(std::abs(dx), std::abs(dy)),
                {static_cast<float>(std::min(dx, 0)), static_cast<float>(std::min(dy, 0))},
                std::move(renderer)));
  const double length = std::hypot(dx, dy);
  if (length == 0.0 || thickness == 0) {
    return made;
  }
  // Half the line each way from its middle, and half the thickness to each side of it.
  const double hx = dx / 2.0;
  const double hy = dy / 2.0;
  const double nx = -dy / length * thickness / 2.0;
  const double ny = dx / length * thickness / 2.0;
  const auto at = [](double x, double y) {
    return SDL_FPoint{static_cast<float>(x), static_cast<float>(y)};
  };
  made->model_ = {at(-hx + nx, -hy + ny), at(-hx - nx, -hy - ny), at(hx + nx, hy + ny),
                  at(hx - nx, hy - ny)};
  made->set_indices({0, 1, 2, 2, 1, 3});
  return made;
}

std::unique_ptr<shape> shape::outline(int width, int height, int thickness,
                                      std::shared_ptr<::renderer> renderer) {
  std::unique_ptr<shape> made(
      new shape(kind::polygon, ::size(width, height), {0, 0}, std::move(renderer)));
  if (width == 0 || height == 0 || thickness == 0) {
    return made;
  }
  const float a = static_cast<float>(width) / 2;
  const float b = static_cast<float>(height) / 2;
  const float t = static_cast<float>(thickness);
  // The outer corners clockwise from the top left, then the inner ones.
  made->model_ = {{-a, -b},         {a, -b},         {a, b},         {-a, b},
                  {-a + t, -b + t}, {a - t, -b + t}, {a - t, b - t}, {-a + t, b - t}};
  std::vector<int> indices;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    indices.insert(indices.end(), {i, j, 4 + i, j, 4 + j, 4 + i});
  }
  made->set_indices(std::move(indices));
  return made;
}

void shape::set_indices(std::vector<int> indices) {
  indices_ = std::move(indices);
  for (const SDL_FPoint& p : model_) {
    reach_ = std::max(reach_, std::hypot(p.x, p.y));
  }
  fit_vertices();
}

void shape::fit_vertices() const {
  vertices_.resize(model_.size(), SDL_Vertex{{0, 0}, {255, 255, 255, 255}, {0, 0}});
}

void shape::build_circle(int segments) const {
  const bool ring = kind_ == kind::ring;
  model_.clear();
  indices_.clear();
  for (int i = 0; i < segments; ++i) {
    const double turn = 2 * M_PI * i / segments;
    model_.push_back({static_cast<float>(radius_ * std::cos(turn)),
                      static_cast<float>(radius_ * std::sin(turn))});
  }
  if (ring) {
    for (int i = 0; i < segments; ++i) {
      model_.push_back({model_[i].x * inner_ / radius_, model_[i].y * inner_ / radius_});
    }
  } else {
    model_.push_back({0, 0});
  }
  for (int i = 0; i < segments; ++i) {
    const int j = (i + 1) % segments;
    if (ring) {
      indices_.insert(indices_.end(), {i, j, segments + i, j, segments + j, segments + i});
    } else {
      indices_.insert(indices_.end(), {segments, i, j});
    }
  }
  fit_vertices();
  segments_ = segments;
}

void shape::draw(float x, float y, double scale, double angle, const tint& colour) const {
  // Worked out again only when the drawn radius changes.
  if (kind_ != kind::polygon && radius_ > 0 && scale != drawn_scale_) {
    drawn_scale_ = scale;
    if (const int wanted = segments_for(radius_ * scale); wanted != segments_) {
      build_circle(wanted);
    }
  }
  // A turn that is no number puts no vertex anywhere.
  if (model_.empty() || colour.alpha == 0 || !std::isfinite(angle)) {
    return;
  }
  const float reach = reach_ * static_cast<float>(scale);
  const SDL_FRect bounds{x - reach, y - reach, 2 * reach, 2 * reach};
  // Far-off coordinates never reach a rasterizer: what lies wholly outside the view is skipped.
  SDL_Rect view{};
  SDL_RenderGetViewport(*renderer_, &view);
  const SDL_FRect window{0, 0, static_cast<float>(view.w), static_cast<float>(view.h)};
  if (!SDL_HasIntersectionF(&bounds, &window)) {
    return;
  }
  const double radians = angle * (M_PI / 180.0);
  const auto c = static_cast<float>(std::cos(radians) * scale);
  const auto s = static_cast<float>(std::sin(radians) * scale);
  const SDL_Color tinted{colour.red, colour.green, colour.blue, colour.alpha};
  for (size_t i = 0; i < model_.size(); ++i) {
    const SDL_FPoint& p = model_[i];
    SDL_Vertex& v = vertices_[i];
    v.position = {x + p.x * c - p.y * s, y + p.x * s + p.y * c};
    v.color = tinted;
  }
  // Untextured triangles take the renderer's blend mode, which nothing else of the engine sets;
  // they rasterize faster than ones textured with the blank.
  SDL_BlendMode before = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(*renderer_, &before);
  if (before != SDL_BLENDMODE_BLEND) {
    SDL_SetRenderDrawBlendMode(*renderer_, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(*renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  if (before != SDL_BLENDMODE_BLEND) {
    SDL_SetRenderDrawBlendMode(*renderer_, before);
  }
}
