#include "graphics/text.hpp"

#include "platform/failure.hpp"

#include <SDL_ttf.h>
#include <algorithm>
#include <fmt/format.h>
#include <vector>

namespace {
using surface = text::surface;

// What SDL_ttf fills a white text's surface with: white at no opacity.
constexpr uint32_t background = 0x00FFFFFFu;

struct line {
  size_t start;
  int width = 0;
  int height = 0;
};

// The lines as SDL_ttf's wrapped rendering breaks them: at every '\n' (a byte no UTF-8 sequence
// holds), a final '\n' starting none. Each '\n' of `lines` becomes a NUL, so that every line is a
// C string inside it.
std::vector<line> split(std::string& lines) {
  std::vector<line> found{{0}};
  for (size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 1)) {
    lines[at] = '\0';
    if (at + 1 < lines.size()) {
      found.push_back({at + 1});
    }
  }
  return found;
}

::size measure(const font& f, const char* utf8) {
  int w = 0;
  int h = 0;
  if (*utf8 != '\0' && TTF_SizeUTF8(f.handle(), utf8, &w, &h) != 0) {
    throw failure::error("TTF_SizeUTF8", "error while measuring text", f.name(),
                         failure::sdl_text());
  }
  return {w, h};
}

// Puts `part`, one line drawn alone, into `whole` with its top at row `top`, as SDL_ttf draws
// every line into one surface: a plain glyph's coverage adds to what is there (its alpha is OR-ed
// in), a colour glyph's pixels replace it, and the background adds nothing.
void compose(SDL_Surface& whole, const SDL_Surface& part, int64_t top) {
  const int width = std::min(part.w, whole.w);
  const int64_t first = std::max<int64_t>(0, -top);
  const int64_t last = std::min<int64_t>(part.h, whole.h - top);
  for (int64_t row = first; row < last; ++row) {
    const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(part.pixels) +
                                                         row * part.pitch);
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(whole.pixels) +
                                           (row + top) * whole.pitch);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = from[x];
      if (p == background) {
        continue;
      }
      if ((p & background) == background) {
        to[x] |= p & 0xFF000000u;
      } else {
        to[x] = p;
      }
    }
  }
}

// Gives the glyphs a large font drew back however the text ends.
struct trimmed {
  const font& f;
  ~trimmed() { f.trim(); }
};
} // namespace

text::text(std::string string, std::shared_ptr<::font> font, const target& where, text* replaced)
    : string_(std::move(string)), font_(std::move(font)), budget_(where.budget) {
  const uint64_t others =
      budget_->used_ - (replaced != nullptr && replaced->budget_ == budget_ ? replaced->bytes_ : 0);
  rendering made = render(*font_, string_, where, others);
  dimensions_ = made.dimensions;
  if (made.pixels) {
    if (replaced != nullptr && replaced->texture_) {
      // The last step that may throw, and it keeps what the replaced text shows when it does.
      replaced->texture_->replace(*made.pixels, font_->name());
      texture_ = std::move(replaced->texture_);
    } else {
      texture_ = std::make_unique<texture>(where.renderer, *made.pixels, font_->name());
    }
    bytes_ =
        uint64_t{4} * static_cast<uint64_t>(made.pixels->w) * static_cast<uint64_t>(made.pixels->h);
    budget_->used_ += bytes_;
  }
}

text::rendering text::render(const ::font& f, const std::string& string, const target& where,
                             uint64_t others) {
  rendering result;
  if (string.empty()) {
    return result;
  }
  const trimmed trim{f};
  std::string scratch = string;
  std::vector<line> lines = split(scratch);

  // Every line measured once, each on its own: linear in the length whatever the metrics.
  int width = 0;
  int tallest = 0;
  uint64_t covered = 0;
  for (line& l : lines) {
    const ::size box = measure(f, scratch.c_str() + l.start);
    l.width = box.width();
    l.height = box.height();
    width = std::max(width, l.width);
    if (l.width > 0) {
      tallest = std::max(tallest, l.height);
      covered += static_cast<uint64_t>(l.width) * static_cast<uint64_t>(std::max(l.height, 0));
    }
  }
  // A negative line skip is taken as 0: such lines are drawn over one another.
  const int skip = std::max(TTF_FontLineSkip(f.handle()), 0);
  int64_t height = 0;
  if (width <= 0) {
    // Nothing is drawn: it is as high as its lines, one more after a final '\n'.
    const auto count = static_cast<int64_t>(std::count(string.begin(), string.end(), '\n'));
    width = 0;
    height = skip * count + std::max(TTF_FontHeight(f.handle()), 0);
  } else {
    // SDL_ttf's layout: a single line as wide as the whole string, several as the widest; the
    // first row as high as the whole string or the line skip, each further line a skip lower.
    const ::size whole = lines.size() == 1 && string.back() != '\n'
                             ? ::size(lines[0].width, lines[0].height)
                             : measure(f, string.c_str());
    if (lines.size() == 1) {
      width = std::max(whole.width(), 0);
    }
    height =
        std::max(whole.height(), skip) + int64_t{skip} * static_cast<int64_t>(lines.size() - 1);
    height = std::max<int64_t>(height, 0);
  }
  // A line drawn alone is as large as its own box, which hostile metrics may make taller.
  const int64_t drawn = std::max<int64_t>(height, tallest);
  if (width > where.limit.width() || drawn > where.limit.height() ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > where.limit_pixels) {
    throw failure::error("TTF_SizeUTF8", "text larger than the renderer's textures", f.name(),
                         fmt::format("{}x{} is more than {}x{} or {} pixels", width, drawn,
                                     where.limit.width(), where.limit.height(),
                                     where.limit_pixels));
  }
  if (covered > max_line_pixels) {
    throw failure::error("TTF_SizeUTF8", "text whose lines overlap too much", f.name(),
                         fmt::format("its {} lines cover {} pixels, more than {}", lines.size(),
                                     covered, max_line_pixels));
  }
  result.dimensions = ::size(width, static_cast<int32_t>(height));
  if (width == 0 || height == 0) {
    return result;
  }

  const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
  if (others + bytes > textbudget::max_bytes) {
    throw failure::error("TTF_SizeUTF8", "texts over the engine's budget", f.name(),
                         fmt::format("{}x{} more would bring the texts shown to {} bytes, more "
                                     "than {}",
                                     width, height, others + bytes, textbudget::max_bytes));
  }

  const auto draw_line = [&](const line& l) {
    surface part(
        TTF_RenderUTF8_Blended(f.handle(), scratch.c_str() + l.start, {255, 255, 255, 255}),
        SDL_FreeSurface);
    if (!part) {
      throw failure::error("TTF_RenderUTF8_Blended", "error while rendering text", f.name(),
                           failure::sdl_text());
    }
    return part;
  };
  // One line whose box is the whole text, as most are: SDL_ttf's own surface is the text.
  if (lines.size() == 1 && lines[0].width == width && lines[0].height == height) {
    result.pixels = draw_line(lines[0]);
    return result;
  }
  result.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, width, static_cast<int>(height), 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
  SDL_Surface* whole = result.pixels.get();
  if (whole == nullptr) {
    throw failure::error("SDL_CreateRGBSurfaceWithFormat", "error while creating surface", f.name(),
                         failure::sdl_text());
  }
  SDL_FillRect(whole, nullptr, background);
  for (size_t i = 0; i < lines.size(); ++i) {
    // A line of no height draws nothing; SDL_ttf would size a negative one as a huge block.
    if (lines[i].width <= 0 || lines[i].height <= 0) {
      continue;
    }
    compose(*whole, *draw_line(lines[i]), int64_t{skip} * static_cast<int64_t>(i));
  }
  return result;
}

text::~text() {
  if (budget_) {
    budget_->used_ -= bytes_;
  }
}

void text::draw(const SDL_Rect* source, const SDL_FRect& destination, double angle,
                const tint& colour) const {
  if (texture_) {
    texture_->draw(source, destination, angle, colour);
  }
}
