/*
 * Holds the world point shown at the middle of the view, with an angle and a zoom, and converts
 * positions both ways. to_view() and to_world() are inverses, so a change to one needs the
 * matching change in the other. Layers marked as fixed are kept in a sorted list, and a frame
 * takes the camera's numbers for one view size.
 */
#include "graphics/camera.hpp"

#include "platform/failure.hpp"

#include <fmt/format.h>
#include <string>

namespace {
constexpr double degrees = M_PI / 180.0;

std::string shown(double value) {
  return std::isnan(value) ? "nan" : fmt::format("{}", value);
}

// Hands the value back so that a setter checks and stores in one line; a throw comes before the
// assignment and the old value stays.
double finite(double value, const char* call, const char* what) {
  if (!std::isfinite(value)) {
    throw failure::error(call, what, fmt::format("{}, expected a finite number", shown(value)));
  }
  return value;
}
} // namespace

camera::camera(std::shared_ptr<renderer> r) : renderer_(std::move(r)) {
  // From this start, angle 0 and zoom 1 map each position to itself.
  const size view = view_size();
  x_ = view.width() / 2.0;
  y_ = view.height() / 2.0;
}

void camera::set_x(double x) {
  x_ = finite(x, "Camera.x", "position out of range");
}

void camera::set_y(double y) {
  y_ = finite(y, "Camera.y", "position out of range");
}

void camera::set_angle(double angle) {
  angle_ = finite(angle, "Camera.angle", "angle out of range");
}

void camera::set_zoom(double zoom) {
  // Negated so that NaN is refused too.
  if (!(zoom >= min_zoom && zoom <= max_zoom)) {
    throw failure::error(
        "Camera.zoom", "zoom out of range",
        fmt::format("{}, expected a number from {} to {}", shown(zoom), min_zoom, max_zoom));
  }
  zoom_ = zoom;
}

void camera::set_fixed(int layer, bool fixed) {
  // fixed_ stays sorted and without duplicates, which is_fixed() needs for its binary search. `at`
  // is both where the layer would be found and where it has to be inserted.
  const auto at = std::lower_bound(fixed_.begin(), fixed_.end(), layer);
  const bool there = at != fixed_.end() && *at == layer;
  if (fixed && !there) {
    // Only a layer not yet listed can hit the limit; fixing one again does nothing.
    if (fixed_.size() == max_fixed_layers) {
      throw failure::error("Camera.set_fixed", "too many fixed layers",
                           fmt::format("{} is the most", max_fixed_layers));
    }
    fixed_.insert(at, layer);
  } else if (!fixed && there) {
    fixed_.erase(at);
  }
}

bool camera::is_fixed(int layer) const {
  return std::binary_search(fixed_.begin(), fixed_.end(), layer);
}

size camera::view_size() const {
  int w = 0;
  int h = 0;
  SDL_RenderGetLogicalSize(*renderer_, &w, &h);
  // SDL reports 0x0 when no logical size is set; the view is then the whole output.
  if (w == 0 || h == 0) {
    SDL_GetRendererOutputSize(*renderer_, &w, &h);
  }
  return {w, h};
}

spot camera::to_view(double x, double y) const {
  const size view = view_size();
  const double c = std::cos(angle_ * degrees);
  const double s = std::sin(angle_ * degrees);
  const double dx = x - x_;
  const double dy = y - y_;
  // In an 800x600 view with the camera at (100, 50), angle 90 and zoom 2, the point (110, 50) has
  // dx 10 and lands at (400, 300 - 10 * 2) = (400, 280).
  return {view.width() / 2.0 + (dx * c + dy * s) * zoom_,
          view.height() / 2.0 + (dy * c - dx * s) * zoom_};
}

spot camera::to_world(double x, double y) const {
  const size view = view_size();
  const double c = std::cos(angle_ * degrees);
  const double s = std::sin(angle_ * degrees);
  const double dx = (x - view.width() / 2.0) / zoom_;
  const double dy = (y - view.height() / 2.0) / zoom_;
  // Zoom is divided out first, then the turn undone: (400, 280) in the example of to_view() gives
  // dy -10 and returns to (110, 50).
  return {x_ + dx * c - dy * s, y_ + dx * s + dy * c};
}

// The numbers are copies, but fixed_ points at the camera's own list, so the camera must outlive
// the frame. last_fixed_ starts as the answer for layer 0.
camera::frame::frame(const camera& c, size view)
    : x_(c.x_), y_(c.y_), zoom_(c.zoom_), angle_(c.angle_), cos_(std::cos(c.angle_ * degrees)),
      sin_(std::sin(c.angle_ * degrees)), centre_x_(view.width() / 2.0),
      centre_y_(view.height() / 2.0), width_(view.width()), height_(view.height()),
      fixed_(&c.fixed_), last_fixed_(c.is_fixed(0)) {}
