#include "graphics/texture.hpp"

#include "platform/failure.hpp"
#include "platform/fixedtext.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace {
// The longest side, whatever the renderer reports: drawn at an angle, a renderer that rotates in
// software allocates the rotated bounding box, which for 8192 x 2048 is about 200 MiB.
constexpr int32_t max_side = 8192;

// A renderer that scales and turns in software (SDL's own, which reports no texture limit) first
// stretches the source to the whole destination in memory, then turns that into its bounding box,
// however little of it lands in the window.
bool stretches_in_memory(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 &&
         ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || info.max_texture_width <= 0);
}

// Below this many destination pixels such a renderer is left to draw the whole: at most four
// windows' worth (and a megapixel), so only a destination far larger than the window is cut.
int64_t most_uncut(const SDL_Rect& window) {
  return std::max<int64_t>(int64_t{4} * window.w * window.h, int64_t{1} << 20);
}

// One side of a stretched copy cut to what a part [from, to) of its destination needs, in the
// software renderer's own nearest stretch: destination pixel x shows source pixel
// (step / 2 + x * step) >> 16, step being (source << 16) / scaled. The cut starts and ends where
// source pixels do, so that its own stretch shows each pixel where the whole one did (to the
// pixel where the step is not exact); one source pixel left alone is cut anywhere.
struct side_cut {
  int64_t at, length;               // in destination pixels
  int64_t source_at, source_length; // in source pixels
};

side_cut cut_side(int64_t source, int64_t scaled, int64_t from, int64_t to) {
  from = std::clamp<int64_t>(from, 0, scaled);
  to = std::clamp<int64_t>(to, from, scaled);
  const int64_t step = (source << 16) / scaled;
  const auto pixel = [step](int64_t x) { return (step / 2 + x * step) >> 16; };
  // The first destination pixel showing source pixel k.
  const auto start = [step](int64_t k) {
    return std::max<int64_t>(0, ((k << 16) - step / 2 + step - 1) / step);
  };
  if (to == from) {
    return {from, 0, 0, 0};
  }
  const int64_t first = pixel(from);
  const int64_t last = pixel(to - 1);
  if (first == last) {
    return {from, to - from, first, 1};
  }
  const int64_t at = start(first);
  const int64_t end = std::min(scaled, start(last + 1));
  return {at, end - at, first, last - first + 1};
}
} // namespace

texture::texture(std::shared_ptr<renderer> renderer, SDL_Surface& pixels, std::string_view what)
    : renderer_(std::move(renderer)), dimensions_(pixels.w, pixels.h),
      texture_(SDL_CreateTextureFromSurface(*renderer_, &pixels), SDL_DestroyTexture),
      room_(pixels.w, pixels.h), stretches_in_memory_(stretches_in_memory(*renderer_)) {
  if (!texture_) {
    throw failure::error(fixedtext::texture_from_surface, what, failure::sdl_text());
  }
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
  renderer_->adopt_filter(texture_.get());
}

texture::texture(std::shared_ptr<renderer> renderer, SDL_Surface& pixels, from_file file)
    : renderer_(std::move(renderer)), dimensions_(pixels.w, pixels.h),
      texture_(SDL_CreateTextureFromSurface(*renderer_, &pixels), SDL_DestroyTexture),
      room_(pixels.w, pixels.h), stretches_in_memory_(stretches_in_memory(*renderer_)) {
  if (!texture_) {
    throw failure::error(fixedtext::texture_from_surface, file.filename);
  }
  renderer_->adopt_filter(texture_.get());
}

texture::~texture() {
  renderer_->quads().flush();
}

std::unique_ptr<texture> texture::blank(std::shared_ptr<renderer> renderer) {
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> white(
      SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!white) {
    throw failure::error("SDL_CreateRGBSurfaceWithFormat", "error while creating surface",
                         "rectangle", failure::sdl_text());
  }
  SDL_FillRect(white.get(), nullptr, 0xFFFFFFFFu);
  return std::make_unique<texture>(std::move(renderer), *white, "rectangle");
}

void texture::replace(SDL_Surface& pixels, std::string_view what) {
  renderer_->quads().flush();
  // Every renderer takes ARGB8888 textures, the format SDL_ttf draws in.
  constexpr Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> converted(
      pixels.format->format == format ? nullptr : SDL_ConvertSurfaceFormat(&pixels, format, 0),
      SDL_FreeSurface);
  if (pixels.format->format != format && !converted) {
    throw failure::error("SDL_ConvertSurfaceFormat", "error while converting surface", what,
                         failure::sdl_text());
  }
  const SDL_Surface& shown = converted ? *converted : pixels;
  const int64_t area = int64_t{shown.w} * shown.h;
  // Where it can be kept, in the SDL texture not drawn in the last frame, which a renderer
  // drawing on other threads has finished with by now, so the write waits for nothing.
  Uint32 held = 0;
  const bool fits =
      spare_ && SDL_QueryTexture(spare_.get(), &held, nullptr, nullptr, nullptr) == 0 &&
      held == format && shown.w <= spare_room_.width() && shown.h <= spare_room_.height() &&
      area * 4 >= int64_t{spare_room_.width()} * spare_room_.height();
  const SDL_Rect part{0, 0, shown.w, shown.h};
  const auto write = [&](SDL_Texture* into) {
    if (area > 0 && SDL_UpdateTexture(into, &part, shown.pixels, shown.pitch) != 0) {
      throw failure::error("SDL_UpdateTexture", "error while updating texture", what,
                           failure::sdl_text());
    }
  };
  if (fits) {
    write(spare_.get());
  } else {
    // Rounded up to 64 pixels a side, within the renderer's limit.
    const size limit = side_limit(*renderer_);
    const size room(std::max(shown.w, std::min((shown.w + 63) / 64 * 64, limit.width())),
                    std::max(shown.h, std::min((shown.h + 63) / 64 * 64, limit.height())));
    decltype(texture_) made(SDL_CreateTexture(*renderer_, format, SDL_TEXTUREACCESS_STATIC,
                                              std::max(room.width(), 1),
                                              std::max(room.height(), 1)),
                            SDL_DestroyTexture);
    if (!made) {
      throw failure::error("SDL_CreateTexture", "error while creating texture", what,
                           failure::sdl_text());
    }
    SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
    renderer_->adopt_filter(made.get());
    write(made.get());
    spare_ = std::move(made);
    spare_room_ = room;
    spare_modulation_ = tint::white(255);
  }
  std::swap(texture_, spare_);
  std::swap(room_, spare_room_);
  std::swap(modulation_, spare_modulation_);
  dimensions_ = size(shown.w, shown.h);
}

size texture::side_limit(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.max_texture_width <= 0 ||
      info.max_texture_height <= 0) {
    return size(max_side, max_side);
  }
  return size(std::min(info.max_texture_width, max_side),
              std::min(info.max_texture_height, max_side));
}

void texture::draw(int x, int y, double angle, uint8_t alpha) const {
  // A GL renderer puts such a copy nowhere; SDL's software one crashes on it.
  if (!std::isfinite(angle)) {
    return;
  }
  if (quadbatch& quads = renderer_->quads(); quads.on()) {
    const SDL_FRect onto{static_cast<float>(x), static_cast<float>(y),
                         static_cast<float>(dimensions_.width()),
                         static_cast<float>(dimensions_.height())};
    quads.copy(texture_.get(), room_.width(), room_.height(), {0, 0, room_.width(), room_.height()},
               onto, angle, nullptr, {255, 255, 255, alpha});
    return;
  }
  // Shared by every entity showing it, each with its own alpha; most frames draw it with the
  // alpha it already has.
  if (const uint32_t wanted = tint::white(alpha); wanted != modulation_) {
    tint::apply(texture_.get(), modulation_, wanted);
  }
  const SDL_Rect destination{x, y, dimensions_.width(), dimensions_.height()};
  SDL_RenderCopyEx(*renderer_, texture_.get(), nullptr, &destination, angle, nullptr,
                   SDL_FLIP_NONE);
  renderer_->copied();
}

void texture::draw(const SDL_Rect* source, const SDL_FRect& destination, double angle,
                   const tint& colour) const {
  if (!std::isfinite(angle)) {
    return;
  }
  const SDL_Rect whole{0, 0, dimensions_.width(), dimensions_.height()};
  SDL_Rect part = whole;
  SDL_FRect onto = destination;
  std::optional<SDL_FPoint> centre;
  if (source != nullptr) {
    // SDL would stretch the part inside the texture over the whole destination.
    if (!SDL_IntersectRect(source, &whole, &part)) {
      return;
    }
    if (!SDL_RectEquals(&part, source)) {
      const float across = destination.w / static_cast<float>(source->w);
      const float down = destination.h / static_cast<float>(source->h);
      onto = {destination.x + static_cast<float>(part.x - source->x) * across,
              destination.y + static_cast<float>(part.y - source->y) * down,
              static_cast<float>(part.w) * across, static_cast<float>(part.h) * down};
      centre = SDL_FPoint{destination.x + destination.w / 2 - onto.x,
                          destination.y + destination.h / 2 - onto.y};
    }
  }
  if (quadbatch& quads = renderer_->quads(); quads.on()) {
    quads.copy(texture_.get(), room_.width(), room_.height(), part, onto, angle,
               centre ? &*centre : nullptr, {colour.red, colour.green, colour.blue, colour.alpha});
    return;
  }
  tint::apply(texture_.get(), modulation_, colour.packed());
  if (stretches_in_memory_ && !cut_to_window(part, onto, centre, angle)) {
    return;
  }
  SDL_RenderCopyExF(*renderer_, texture_.get(), &part, &onto, angle, centre ? &*centre : nullptr,
                    SDL_FLIP_NONE);
  renderer_->copied();
}

SDL_Vertex* texture::quad_room(size_t quads) const {
  if (quadbatch& batch = renderer_->quads(); batch.on()) {
    return batch.reserve(texture_.get(), quads);
  }
  return renderer_->quad_room(quads);
}

void texture::draw_quads(size_t quads) const {
  if (quadbatch& batch = renderer_->quads(); batch.on()) {
    // Sent at once: a driver that runs GL on a thread of its own starts on them while the next
    // are built.
    batch.commit(quads);
    batch.flush();
    return;
  }
  if (quads == 0) {
    return;
  }
  // The vertices carry the colour: the texture's own modulation would multiply it again.
  tint::apply(texture_.get(), modulation_, tint::white(255));
  SDL_RenderGeometry(*renderer_, texture_.get(), renderer_->quad_room(quads),
                     static_cast<int>(quads * 4), renderer_->quad_indices(quads),
                     static_cast<int>(quads * 6));
}

bool texture::cut_to_window(SDL_Rect& part, SDL_FRect& onto, std::optional<SDL_FPoint>& centre,
                            double angle) const {
  // No number, or one beyond any integer the cut could work in: nothing sensible to draw.
  for (const float v : {onto.x, onto.y, onto.w, onto.h}) {
    if (!(std::abs(v) < 0x1p62f)) {
      return false;
    }
  }
  // The destination as the software renderer takes it: each number truncated on its own.
  const auto x = static_cast<int64_t>(onto.x);
  const auto y = static_cast<int64_t>(onto.y);
  const auto w = static_cast<int64_t>(onto.w);
  const auto h = static_cast<int64_t>(onto.h);
  // An empty destination shows nothing, yet turned, its bounding box may be vast.
  if (w <= 0 || h <= 0) {
    return false;
  }
  // Under a logical size the viewport and the destination are both in logical pixels, which the
  // renderer scales to the window's only as it draws: the cut holds in them as well, to a window
  // pixel at the cut's edges.
  SDL_Rect window{};
  SDL_RenderGetViewport(*renderer_, &window);
  const SDL_FPoint turn = centre ? *centre : SDL_FPoint{onto.w / 2, onto.h / 2};
  const double pivot_x = static_cast<double>(x) + turn.x;
  const double pivot_y = static_cast<double>(y) + turn.y;
  // Wholly out of the window whatever the turn: not drawn, so that the renderer's own integer
  // arithmetic never meets it (SDL's crashed on a copy near the end of the int range).
  const double reach = std::hypot(std::max<double>(turn.x, static_cast<double>(w) - turn.x),
                                  std::max<double>(turn.y, static_cast<double>(h) - turn.y)) +
                       2;
  if (pivot_x + reach < 0 || pivot_y + reach < 0 || pivot_x - reach > window.w ||
      pivot_y - reach > window.h) {
    return false;
  }
  if (static_cast<double>(w) * static_cast<double>(h) <= static_cast<double>(most_uncut(window))) {
    return true;
  }
  // The window's corners taken back through the turn about that centre, into the unturned
  // destination, and the pixels about them that the turn's rounding may reach.
  const double radians = angle * (M_PI / 180.0);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  double left = HUGE_VAL;
  double top = HUGE_VAL;
  double right = -HUGE_VAL;
  double bottom = -HUGE_VAL;
  for (const auto& [corner_x, corner_y] : {std::pair{0, 0}, std::pair{window.w, 0},
                                           std::pair{0, window.h}, std::pair{window.w, window.h}}) {
    const double dx = corner_x - pivot_x;
    const double dy = corner_y - pivot_y;
    const double ux = dx * c + dy * s + pivot_x - static_cast<double>(x);
    const double uy = -dx * s + dy * c + pivot_y - static_cast<double>(y);
    left = std::min(left, ux);
    right = std::max(right, ux);
    top = std::min(top, uy);
    bottom = std::max(bottom, uy);
  }
  constexpr double margin = 2;
  const auto bound = [](double v, int64_t size) {
    return static_cast<int64_t>(std::clamp(v, -1.0, static_cast<double>(size) + 1));
  };
  const side_cut across =
      cut_side(part.w, w, bound(std::floor(left - margin), w), bound(std::ceil(right + margin), w));
  const side_cut down =
      cut_side(part.h, h, bound(std::floor(top - margin), h), bound(std::ceil(bottom + margin), h));
  if (across.length == 0 || down.length == 0) {
    return false;
  }
  part = {part.x + static_cast<int>(across.source_at), part.y + static_cast<int>(down.source_at),
          static_cast<int>(across.source_length), static_cast<int>(down.source_length)};
  onto = {static_cast<float>(x + across.at), static_cast<float>(y + down.at),
          static_cast<float>(across.length), static_cast<float>(down.length)};
  centre = SDL_FPoint{static_cast<float>(turn.x - static_cast<double>(across.at)),
                      static_cast<float>(turn.y - static_cast<double>(down.at))};
  return true;
}
