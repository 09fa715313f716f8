// camera: the view of the world that the draw pass shows: which world point lies at the view's
// centre, how far it is zoomed, how it is turned, and the layers it leaves alone (a HUD). Turns an
// entity's placement in the world into one in the view, and tells when it lies wholly outside.
#pragma once

#include "graphics/emitter.hpp"
#include "graphics/size.hpp"
#include "platform/renderer.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// Where a look is drawn: the top-left corner of its unscaled rectangle, the angle it is turned by
// about that rectangle's centre, and how many times its own scale it is drawn.
struct placement {
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;
  double zoom = 1.0;
};

// A point of the world or of the view.
struct spot {
  double x = 0.0;
  double y = 0.0;
};

class camera {
public:
  static constexpr double min_zoom = 1.0 / 1024;
  static constexpr double max_zoom = 1024.0;
  static constexpr size_t max_fixed_layers = 256;

  // Centred on the view as it is now, unzoomed and unturned: it shows what the window showed.
  explicit camera(std::shared_ptr<renderer> r);

  double x() const { return x_; }
  double y() const { return y_; }
  double zoom() const { return zoom_; }
  double angle() const { return angle_; }
  // Each throws std::runtime_error for a value out of range: a position or angle that is not
  // finite, a zoom outside min_zoom to max_zoom.
  void set_x(double x);
  void set_y(double y);
  void set_zoom(double zoom);
  void set_angle(double angle);

  // A fixed layer is drawn as if there were no camera. At most max_fixed_layers.
  void set_fixed(int layer, bool fixed);
  bool is_fixed(int layer) const;

  // The size of what the draw pass draws on: the logical size, else the renderer's output.
  size view_size() const;
  // Between the view's coordinates (the mouse's) and the world's.
  spot to_world(double x, double y) const;
  spot to_view(double x, double y) const;

  // The camera as one frame draws with it: everything each entity needs, worked out once.
  class frame {
  public:
    frame(const camera& c, size view);

    bool fixed(int layer) const {
      if (fixed_->empty()) {
        return false;
      }
      if (layer != last_layer_) {
        last_layer_ = layer;
        last_fixed_ = std::binary_search(fixed_->begin(), fixed_->end(), layer);
      }
      return last_fixed_;
    }

    // Where a look of `shown` size placed at (x, y) in the world, turned by `angle` and drawn
    // `scale` times, lands in the view; nothing when no part of it can. A look that draws up to
    // `reach` from its centre (unscaled), past its box, is judged by that too.
    std::optional<placement> place(double x, double y, double angle, ::size shown, double scale,
                                   double reach = 0.0) const {
      const double half_w = shown.width() / 2.0;
      const double half_h = shown.height() / 2.0;
      const double dx = x + half_w - x_;
      const double dy = y + half_h - y_;
      const double cx = centre_x_ + (dx * cos_ + dy * sin_) * zoom_;
      const double cy = centre_y_ + (dy * cos_ - dx * sin_) * zoom_;
      const double turned = angle - angle_;
      double reach_x = half_w * scale * zoom_;
      double reach_y = half_h * scale * zoom_;
      if (turned != 0.0) {
        // However it is turned, it stays within the circle about its centre through its corners.
        reach_x = reach_y = std::sqrt(reach_x * reach_x + reach_y * reach_y);
      }
      if (reach > 0.0) {
        reach_x = std::max(reach_x, reach * scale * zoom_);
        reach_y = std::max(reach_y, reach * scale * zoom_);
      }
      if (!(cx + reach_x > 0.0 && cx - reach_x < width_ && cy + reach_y > 0.0 &&
            cy - reach_y < height_)) {
        return std::nullopt;
      }
      return placement{cx - half_w, cy - half_h, turned, zoom_};
    }

    // The same for an emitter's particles, which are placed one by one (graphics/emitter.hpp).
    emitter::view particles() const {
      return {static_cast<float>(x_),        static_cast<float>(y_),
              static_cast<float>(zoom_),     static_cast<float>(-angle_),
              static_cast<float>(centre_x_), static_cast<float>(centre_y_)};
    }

  private:
    double x_, y_, zoom_, angle_, cos_, sin_;
    double centre_x_, centre_y_, width_, height_;
    const std::vector<int>* fixed_;
    mutable int last_layer_ = 0;
    mutable bool last_fixed_ = false;
  };

  frame begin_frame() const { return frame(*this, view_size()); }

private:
  std::shared_ptr<renderer> renderer_;
  double x_ = 0.0;
  double y_ = 0.0;
  double zoom_ = 1.0;
  double angle_ = 0.0;
  // Sorted.
  std::vector<int> fixed_;
};
