// entity: one object of the game world: where it is (position, angle, layer), how opaque, the
// image it shows and how else it looks, the sounds it starts, and what it does each frame (its
// update callback). Always owned through std::shared_ptr.
#pragma once

#include "graphics/camera.hpp"
#include "graphics/emitter.hpp"
#include "graphics/pixmap.hpp"
#include "graphics/size.hpp"
#include "world/updaterslot.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class appearance;
class entitymanager;
class motion;
class resourcemanager;
struct textstyle;

// Not a base class: its first 64 bytes hold what every frame reads, which the entity manager lays
// on one cache line.
class entity final : public std::enable_shared_from_this<entity> {
public:
  // What update() runs. The script binding implements it to call a Lua function without a
  // shared_ptr copy; set_onupdate(callback) wraps a C++ function in one.
  using updater = updaterslot<entity>::updater;
  using callback = std::function<void(std::shared_ptr<entity>)>;

  explicit entity(const std::string& id);
  // Shares the id with other entities: every spawned entity has the same one.
  explicit entity(std::shared_ptr<const std::string> id);
  ~entity();
  entity(const entity&) = delete;
  entity& operator=(const entity&) = delete;

  int get_x() const { return x_; }
  int get_y() const { return y_; }
  void set_x(int x) { x_ = x; }
  void set_y(int y) { y_ = y; }
  // The pixmap's size; throws std::runtime_error while the entity has no pixmap.
  int get_width() const;
  int get_height() const;
  double get_angle() const { return angle_; }
  void set_angle(double angle) { angle_ = angle; }
  unsigned char get_alpha() const { return alpha_; }
  void set_alpha(unsigned char alpha) { alpha_ = alpha; }

  // Shows the named image; when the load fails the entity keeps the image it had.
  void set_pixmap(const std::string& filename);
  // The sounds of the engine that spawned it, which an entity is the one link to: the resource
  // manager plays them (resourcemanager::play_sound, mix_sound).
  void play_sound(const std::string& filename);
  void mix_sound(const std::string& filename, double volume);
  // An empty callback clears it. Replacing the callback that is running keeps the old one alive
  // until its call returns.
  void set_onupdate(const callback& onupdate);
  // Replaces the callback with a U made from `args`, inside the entity when it fits.
  template <typename U, typename... Args> U& emplace_onupdate(Args&&... args) {
    return onupdate_.emplace<U>(*this, std::forward<Args>(args)...);
  }
  const updater* onupdate() const { return onupdate_.current(); }
  // Where images, sounds and the looks' fonts and textures come from: the engine's, set by spawn.
  void set_resourcemanager(std::shared_ptr<::resourcemanager> resourcemanager);
  // The same, to know which engine's entity this is.
  const ::resourcemanager* resources() const { return resourcemanager_.get(); }

  // What an entity may show besides its image, and how (graphics/appearance.hpp). An entity
  // that uses none of this is drawn by the plain path of draw(), which reads the first cache line
  // only.
  //
  // It shows its image, a text or a filled rectangle: whichever of set_pixmap, set_text and
  // set_rect came last (clear_text goes back to the image). Width and height are those of what it
  // shows, unscaled: the image's (or its source rectangle's), the text's or the rectangle's.
  //
  // The colour the image, text or rectangle is multiplied with; white by default.
  uint8_t get_red() const;
  uint8_t get_green() const;
  uint8_t get_blue() const;
  void set_red(uint8_t red);
  void set_green(uint8_t green);
  void set_blue(uint8_t blue);
  // Drawn `scale` times its size, about the centre the angle turns it around. From 0 (not
  // drawn) to appearance::max_scale; anything else, NaN included, throws std::runtime_error.
  double get_scale() const;
  void set_scale(double scale);
  // Lower layers are drawn first; within a layer, spawn order holds. 0 by default.
  int get_layer() const { return layer_; }
  void set_layer(int layer);
  // The part of the image drawn: a rectangle within the image, which must have been set. Throws
  // std::runtime_error for one outside the image; the part outside a later, smaller image is not
  // drawn.
  void set_source(int x, int y, int width, int height);
  void clear_source();
  // Shows a filled rectangle of this size in the entity's colour, each side from 0 (nothing
  // drawn) to appearance::max_side.
  void set_rect(int width, int height);
  // Shapes, shown as the rectangle is (graphics/appearance.hpp has their bounds): the rectangle's
  // outline `thickness` inside its edges; a circle whose box has its top-left corner at the
  // position, filled or outlined; a line from the position to `dx`, `dy` from it. Width and
  // height are the circle's box, or |dx| and |dy|.
  void set_rect(int width, int height, int thickness);
  void set_circle(int radius, std::optional<int> thickness);
  void set_line(int dx, int dy, int thickness);
  // Shows the text (UTF-8, '\n' between lines, without NUL bytes, at most text::max_length bytes)
  // in the entity's font; an empty text draws nothing and is 0 x 0. Rendered here, once per
  // change, so a failure leaves the entity as it was.
  void set_text(const std::string& text);
  void clear_text();
  // The text shown, or nullptr when the entity shows no text.
  const std::string* get_text() const;
  // The font file of the asset tree, empty for the default font.
  const std::string& get_font() const;
  void set_font(const std::string& filename);
  int get_font_size() const;
  void set_font_size(int pixels);
  // How its text is wrapped, aligned, spaced and shaped (graphics/textstyle.hpp); a change
  // renders the text shown again, or leaves the entity as it was when that fails.
  const textstyle& get_text_style() const;
  void set_text_style(const textstyle& layout);

  // The unscaled size of what is shown, 0 x 0 while nothing is.
  ::size shown_size() const;
  // Where the box of what is shown starts from (x, y): (0, 0) but for a line going left or up.
  SDL_FPoint shown_corner() const;

  // Set by the entity manager: whether the entity is in the update and draw passes, and the
  // manager that lists it, which a change of layer or of motion is reported to. Leaving the
  // passes lets the update callback go, and the motion stop.
  bool listed() const { return listed_; }
  void set_listed(bool listed, entitymanager* manager = nullptr);

  // What moves the entity without a script call (world/motion.hpp), kept by the manager that
  // lists it and made on first use; an entity that never uses it has none and is on no list of
  // the motion passes. nullptr for an entity not listed: it moves no more.
  ::motion* motion();
  ::motion* motion_state() const;
  // Shows particles (graphics/emitter.hpp), drawn where the entity is in the draw order, under
  // whatever else it shows: from the named image, at its size unless `sized`, or from rectangles
  // when the name is empty. A load that fails leaves the entity as it was.
  void set_emitter(emitter::settings s, const std::string& image, bool sized);
  void clear_emitter();

  // Asks the processor for the entity's memory ahead of its turn, without reading any of it: the
  // first line for drawing, both for updating.
  void prefetch_draw() const { __builtin_prefetch(this); }
  void prefetch_update() const {
    __builtin_prefetch(this);
    __builtin_prefetch(onupdate_.room_end());
  }
  // Asks for what the callback reads; this reads the entity, so it should have arrived by now.
  void prefetch_callback() const {
    if (const updater* u = onupdate()) {
      u->prefetch();
    }
  }

  // Calls the update callback, if any, with the entity itself.
  void update();
  // Through a camera: drawn where the frame puts it, unless it lies wholly outside the view.
  void draw(const camera::frame& through) const;
  void draw() const {
    if (styled_ == 0) {
      if (pixmap_) {
        pixmap_->draw(x_, y_, angle_, alpha_);
      }
    } else {
      draw_styled();
    }
  }

private:
  // The unscaled size of what the entity shows, throwing while it shows an image it does not
  // have.
  ::size dimensions() const;
  // Whether it shows an image it does not have.
  bool lacks_image() const;
  // Applies `change` to the entity's looks, made for it when it had none; a change that throws
  // leaves the entity as it was.
  template <typename F> void restyle(F&& change);
  void draw_styled() const;

  // The first cache line: what the draw pass reads, then the callback's flags. Its room follows
  // on the next line.
  int32_t x_ = 0;
  int32_t y_ = 0;
  double angle_ = 0.0;
  uint8_t alpha_ = 255;
  bool listed_ = false;
  // What the entity shows beyond its image, one bit each (0: its image alone).
  enum style : uint8_t { has_looks = 1, emits = 2 };
  uint8_t styled_ = 0;
  int32_t layer_ = 0;
  std::shared_ptr<::pixmap> pixmap_;
  updaterslot<entity> onupdate_;
  std::shared_ptr<::resourcemanager> resourcemanager_;
  // Behind a pointer, so that the entity fits its three cache lines, and shared, so that
  // entities with one id keep one copy.
  std::shared_ptr<const std::string> id_;
  std::unique_ptr<appearance> looks_;
  ::entitymanager* manager_ = nullptr;
};
