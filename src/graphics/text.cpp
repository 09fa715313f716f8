#include "graphics/text.hpp"

#include "graphics/bidi.hpp"
#include "platform/failure.hpp"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string_view>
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

// Puts `part`, one line drawn alone, into `whole` with its top at row `top` and its left at
// column `left`, as SDL_ttf draws every line into one surface: a plain glyph's coverage adds to
// what is there (its alpha is OR-ed in), a colour glyph's pixels replace it, and the background
// adds nothing.
void compose(SDL_Surface& whole, const SDL_Surface& part, int64_t top, int left = 0) {
  const int skipped = std::max(0, -left);
  left = std::max(left, 0);
  const int width = std::max(0, std::min(part.w - skipped, whole.w - left));
  const int64_t first = std::max<int64_t>(0, -top);
  const int64_t last = std::min<int64_t>(part.h, whole.h - top);
  for (int64_t row = first; row < last; ++row) {
    const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(part.pixels) +
                                                         row * part.pitch);
    from += skipped;
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(whole.pixels) +
                                           (row + top) * whole.pitch) +
               left;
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

// The checks every layout passes before its pixels are allocated.
void check_size(const font& f, int64_t width, int64_t drawn, int64_t height,
                const text::target& where) {
  if (width > where.limit.width() || drawn > where.limit.height() ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > where.limit_pixels) {
    throw failure::error("TTF_SizeUTF8", "text larger than the renderer's textures", f.name(),
                         fmt::format("{}x{} is more than {}x{} or {} pixels", width, drawn,
                                     where.limit.width(), where.limit.height(),
                                     where.limit_pixels));
  }
}

void check_covered(const font& f, uint64_t covered, size_t lines) {
  if (covered > text::max_line_pixels) {
    throw failure::error("TTF_SizeUTF8", "text whose lines overlap too much", f.name(),
                         fmt::format("its {} lines cover {} pixels, more than {}", lines, covered,
                                     text::max_line_pixels));
  }
}

void check_budget(const font& f, int width, int64_t height, uint64_t others) {
  const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
  if (others + bytes > textbudget::max_bytes) {
    throw failure::error("TTF_SizeUTF8", "texts over the engine's budget", f.name(),
                         fmt::format("{}x{} more would bring the texts shown to {} bytes, more "
                                     "than {}",
                                     width, height, others + bytes, textbudget::max_bytes));
  }
}

surface blank(const font& f, int width, int height) {
  surface made(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
               SDL_FreeSurface);
  if (!made) {
    throw failure::error("SDL_CreateRGBSurfaceWithFormat", "error while creating surface", f.name(),
                         failure::sdl_text());
  }
  SDL_FillRect(made.get(), nullptr, background);
  return made;
}

surface draw_utf8(const font& f, const char* utf8) {
  surface part(TTF_RenderUTF8_Blended(f.handle(), utf8, {255, 255, 255, 255}), SDL_FreeSurface);
  if (!part) {
    throw failure::error("TTF_RenderUTF8_Blended", "error while rendering text", f.name(),
                         failure::sdl_text());
  }
  return part;
}

// One line per '\n', as SDL_ttf's wrapped rendering lays them out, pixel for pixel.
text::rendering render_plain(const font& f, const std::string& string, const text::target& where,
                             uint64_t others) {
  text::rendering result;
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
  check_size(f, width, drawn, height, where);
  check_covered(f, covered, lines.size());
  result.dimensions = ::size(width, static_cast<int32_t>(height));
  if (width == 0 || height == 0) {
    return result;
  }

  check_budget(f, width, height, others);

  const auto draw_line = [&](const line& l) { return draw_utf8(f, scratch.c_str() + l.start); };
  // One line whose box is the whole text, as most are: SDL_ttf's own surface is the text.
  if (lines.size() == 1 && lines[0].width == width && lines[0].height == height) {
    result.pixels = draw_line(lines[0]);
    return result;
  }
  result.pixels = blank(f, width, static_cast<int>(height));
  SDL_Surface* whole = result.pixels.get();
  for (size_t i = 0; i < lines.size(); ++i) {
    // A line of no height draws nothing; SDL_ttf would size a negative one as a huge block.
    if (lines[i].width <= 0 || lines[i].height <= 0) {
      continue;
    }
    compose(*whole, *draw_line(lines[i]), int64_t{skip} * static_cast<int64_t>(i));
  }
  return result;
}

// The direction and script a shared font shapes the next run in; SDL_ttf's own (left to right,
// no script) come back after, so that plain texts in the same font draw as before.
class shaper {
public:
  explicit shaper(const font& f) : f_(f) {}
  ~shaper() {
    TTF_SetFontDirection(f_.handle(), TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f_.handle(), "Zzzz");
  }
  shaper(const shaper&) = delete;
  shaper& operator=(const shaper&) = delete;

  void set(bool rtl, uint32_t script) {
    if (rtl != rtl_ || script != script_) {
      char name[5];
      bidi::script_name(script, name);
      TTF_SetFontDirection(f_.handle(), rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
      TTF_SetFontScriptName(f_.handle(), name);
      rtl_ = rtl;
      script_ = script;
    }
  }
  int width(std::string_view utf8) { return size(utf8).width(); }
  ::size size(std::string_view utf8) {
    if (utf8.empty()) {
      return {};
    }
    scratch_.assign(utf8);
    const ::size box = measure(f_, scratch_.c_str());
    return {std::max(box.width(), 0), std::max(box.height(), 0)};
  }
  // How far SDL_ttf lowers the baseline of `utf8` below the font's ascent, for glyphs that reach
  // above it, so that runs drawn apart share one baseline.
  int overflow(std::string_view utf8) {
    const int ascent = TTF_FontAscent(f_.handle());
    int highest = ascent;
    for (size_t at = 0; at < utf8.size(); at = bidi::next(utf8, at)) {
      int top = 0;
      if (TTF_GlyphMetrics32(f_.handle(), bidi::decode(utf8, at), nullptr, nullptr, nullptr, &top,
                             nullptr) == 0) {
        highest = std::max(highest, top);
      }
    }
    return highest - ascent;
  }
  surface draw(std::string_view utf8) {
    scratch_.assign(utf8);
    return draw_utf8(f_, scratch_.c_str());
  }

private:
  const font& f_;
  bool rtl_ = false;
  uint32_t script_ = 0;
  std::string scratch_;
};

// A stretch of one run in one line: bytes of the whole string.
struct piece {
  size_t begin;
  size_t end;
  // Where its trailing spaces start.
  size_t spaces;
  uint8_t level;
  uint32_t script;
  size_t run;
  int width = 0;
  int trailing = 0;
  int height = 0;
  int overflow = 0;
};

struct laid_line {
  // In drawing order, left to right.
  std::vector<piece> pieces;
  // In 64 bits: hostile advances may pass the largest int on a long line.
  int64_t width = 0;
  // Of a right-to-left paragraph.
  bool rtl = false;
  // Its words drawn apart, the spaces between them widened to fill the wrap width.
  bool justified = false;
};

class layout {
public:
  layout(const font& f, std::string_view string, const textstyle& style, int wrap)
      : string_(string), style_(style), wrap_(wrap), shaper_(f) {
    space_ = std::max(shaper_.width(" "), 0);
    const uint32_t forced = bidi::script_tag(style.script);
    size_t runs = 0;
    for (size_t begin = 0;;) {
      const size_t end = std::min(string.find('\n', begin), string.size());
      paragraph(begin, bidi::analyse(string.substr(begin, end - begin), style.dir, forced), runs);
      // A final '\n' starts no line, as in a text laid out without a style.
      if (end + 1 >= string.size()) {
        break;
      }
      begin = end + 1;
    }
  }

  std::vector<laid_line>& lines() { return lines_; }
  shaper& shape() { return shaper_; }

private:
  void paragraph(size_t offset, const bidi::paragraph& p, size_t& runs) {
    std::vector<piece> line;
    int64_t width = 0;
    for (const bidi::run& r : p.runs) {
      shaper_.set(r.rtl(), r.script);
      for (size_t at = offset + r.begin; at < offset + r.end;) {
        // A word and the spaces after it.
        const size_t end_of_run = offset + r.end;
        size_t spaces = string_.find(' ', at);
        spaces = spaces == std::string_view::npos ? end_of_run : std::min(spaces, end_of_run);
        size_t end = spaces;
        while (end < end_of_run && string_[end] == ' ') {
          ++end;
        }
        piece next{at, end, spaces, r.level, r.script, runs};
        next.width = shaper_.width(string_.substr(at, spaces - at));
        next.trailing = space_ * static_cast<int>(end - spaces);
        at = end;
        if (wrap_ > 0 && !line.empty() && width + next.width > wrap_) {
          finish(std::move(line), true, p.rtl);
          line.clear();
          width = 0;
        }
        // A word wider than the whole line is broken where it fits, a line at a time, until
        // what is left fits (the head `split` gives is then all of it).
        while (wrap_ > 0 && line.empty() && next.width > wrap_) {
          const piece head = split(next);
          if (head.end == next.end) {
            next = head;
            break;
          }
          finish({head}, true, p.rtl);
          next.begin = head.end;
        }
        width += int64_t{next.width} + next.trailing;
        line.push_back(next);
      }
      ++runs;
    }
    finish(std::move(line), false, p.rtl);
  }

  // The longest head of `p` that fits the wrap width, at least one character with its marks,
  // ending where a line may break; all of `p` when it fits. Break positions are found and
  // measured only as far as twice the head, so that cutting a long word costs about its length.
  piece split(const piece& p) {
    const std::string_view word = string_.substr(0, p.spaces);
    std::vector<size_t> breaks;
    size_t scanned = p.begin;
    // The `i`th place a line may break after p.begin, p.spaces the last.
    const auto at = [&](size_t i) {
      while (breaks.size() <= i && (breaks.empty() || breaks.back() < p.spaces)) {
        do {
          scanned = bidi::next(word, scanned);
        } while (scanned < p.spaces && !bidi::breakable(word, scanned));
        breaks.push_back(std::min(scanned, p.spaces));
      }
      return breaks[std::min(i, breaks.size() - 1)];
    };
    const auto fits = [&](size_t i) {
      return shaper_.width(string_.substr(p.begin, at(i) - p.begin)) <= wrap_;
    };
    // The first that fits, found by doubling, then the last by halving.
    size_t low = 0;
    size_t high = 1;
    if (fits(0)) {
      while (at(high) < p.spaces && fits(high)) {
        low = high;
        high = high * 2 + 1;
      }
      if (at(high) == p.spaces && fits(high)) {
        low = high;
      }
      high = std::min(high, breaks.size() - 1);
      while (low + 1 < high) {
        const size_t middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
      }
    }
    piece head = p;
    head.spaces = at(low);
    head.end = head.spaces == p.spaces ? p.end : head.spaces;
    head.width = shaper_.width(string_.substr(head.begin, head.spaces - head.begin));
    head.trailing = head.end == p.end ? p.trailing : 0;
    return head;
  }

  // Joins what one run shapes in one line, drops the spaces a wrapped line ends with, and puts
  // the pieces in drawing order.
  // A line `broken` by the wrap width is justified word by word when the style says so.
  void finish(std::vector<piece> logical, bool broken, bool rtl) {
    laid_line l;
    l.rtl = rtl;
    l.justified = broken && style_.align == textstyle::alignment::justify;
    if (wrap_ > 0 && !logical.empty()) {
      logical.back().end = logical.back().spaces;
      logical.back().trailing = 0;
    }
    std::vector<piece> joined;
    for (piece p : logical) {
      if (l.justified) {
        p.end = p.spaces;
        joined.push_back(p);
      } else if (!joined.empty() && joined.back().run == p.run && joined.back().end == p.begin) {
        joined.back().end = p.end;
        joined.back().spaces = p.spaces;
      } else {
        joined.push_back(p);
      }
    }
    std::vector<uint8_t> levels;
    for (piece& p : joined) {
      shaper_.set((p.level & 1) != 0, p.script);
      const std::string_view shown = string_.substr(p.begin, p.end - p.begin);
      const ::size box = shaper_.size(shown);
      p.width = box.width();
      p.height = box.height();
      p.overflow = shaper_.overflow(shown);
      levels.push_back(p.level);
    }
    for (size_t i : bidi::visual_order(levels)) {
      l.width += joined[i].width;
      l.pieces.push_back(joined[i]);
    }
    lines_.push_back(std::move(l));
  }

  std::string_view string_;
  const textstyle& style_;
  int wrap_;
  shaper shaper_;
  int space_ = 0;
  std::vector<laid_line> lines_;
};

text::rendering shaped(const font& f, const std::string& string, const text::target& where,
                       uint64_t others, const textstyle& style, int wrap) {
  text::rendering result;
  layout laid(f, string, style, wrap);
  std::vector<laid_line>& lines = laid.lines();
  const int skip = std::max(TTF_FontLineSkip(f.handle()), 0);
  const auto pitch = static_cast<int64_t>(std::round(skip * style.line_spacing));
  // Every run drawn on the baseline of the one whose glyphs reach highest.
  int overflow = 0;
  for (const laid_line& l : lines) {
    for (const piece& p : l.pieces) {
      overflow = std::max(overflow, p.overflow);
    }
  }
  int64_t row = std::max(TTF_FontHeight(f.handle()), skip);
  int64_t widest = 0;
  bool drawn = false;
  for (const laid_line& l : lines) {
    for (const piece& p : l.pieces) {
      row = std::max<int64_t>(row, int64_t{p.height} + overflow - p.overflow);
    }
    widest = std::max(widest, l.width);
    drawn = drawn || l.width > 0;
  }
  const int64_t width = wrap > 0 ? wrap : widest;
  uint64_t covered = 0;
  for (const laid_line& l : lines) {
    covered += static_cast<uint64_t>(l.width) * static_cast<uint64_t>(row);
  }
  const int64_t height = pitch * static_cast<int64_t>(lines.size() - 1) + row;
  check_size(f, width, height, height, where);
  check_covered(f, covered, lines.size());
  result.dimensions = ::size(static_cast<int32_t>(width), static_cast<int32_t>(height));
  if (width == 0 || height == 0 || !drawn) {
    return result;
  }
  check_budget(f, static_cast<int>(width), height, others);
  result.pixels = blank(f, static_cast<int>(width), static_cast<int>(height));
  for (size_t i = 0; i < lines.size(); ++i) {
    const laid_line& l = lines[i];
    int64_t x = 0;
    const bool start_right = style.align == textstyle::alignment::justify && l.rtl;
    if (style.align == textstyle::alignment::right || start_right) {
      x = width - l.width;
    } else if (style.align == textstyle::alignment::center) {
      x = (width - l.width) / 2;
    }
    // The spaces of a justified line, where words met spaces, shared out evenly.
    const auto spaced = [&](size_t k) {
      return l.pieces[k - 1].trailing > 0 || l.pieces[k].trailing > 0;
    };
    int64_t gaps = 0;
    int64_t extra = 0;
    if (l.justified) {
      extra = width - l.width;
      for (size_t k = 1; k < l.pieces.size(); ++k) {
        gaps += spaced(k) ? 1 : 0;
      }
      x = gaps > 0 ? 0 : x;
    }
    int64_t gap = 0;
    for (size_t k = 0; k < l.pieces.size(); ++k) {
      const piece& p = l.pieces[k];
      if (gaps > 0 && k > 0 && spaced(k)) {
        // Gap g of `gaps` ends at the g-th share of the extra space, rounded down.
        ++gap;
        x += extra * gap / gaps - extra * (gap - 1) / gaps;
      }
      // Only what lands in the box is drawn: a cluster wider than the wrap width is cut.
      if (p.width > 0 && x < width && x + p.width > 0) {
        laid.shape().set((p.level & 1) != 0, p.script);
        compose(*result.pixels,
                *laid.shape().draw(std::string_view(string).substr(p.begin, p.end - p.begin)),
                pitch * static_cast<int64_t>(i) + overflow - p.overflow, static_cast<int>(x));
      }
      x += p.width;
    }
  }
  return result;
}

// A bitmap font's text brought to its size.
text::rendering scaled(const font& f, text::rendering made, int wrap, const text::target& where,
                       uint64_t others) {
  const auto to = [&](int side) { return static_cast<int>(std::lround(side * f.scale())); };
  text::rendering result;
  result.dimensions =
      ::size(wrap > 0 ? wrap : to(made.dimensions.width()), to(made.dimensions.height()));
  const int width = result.dimensions.width();
  const int height = result.dimensions.height();
  check_size(f, width, height, height, where);
  if (!made.pixels || width == 0 || height == 0) {
    return result;
  }
  check_budget(f, width, height, others);
  result.pixels = blank(f, width, height);
  SDL_Rect into{0, 0, to(made.pixels->w), to(made.pixels->h)};
  if (into.w > 0 && into.h > 0) {
    into.w = std::min(into.w, width);
    into.h = std::min(into.h, height);
    if (SDL_SoftStretchLinear(made.pixels.get(), nullptr, result.pixels.get(), &into) != 0) {
      throw failure::error("SDL_SoftStretchLinear", "error while scaling text", f.name(),
                           failure::sdl_text());
    }
  }
  return result;
}
} // namespace

text::text(std::string string, std::shared_ptr<::font> font, const target& where, text* replaced)
    : text(std::move(string), std::move(font), textstyle{}, where, replaced) {}

text::text(std::string string, std::shared_ptr<::font> font, const textstyle& style,
           const target& where, text* replaced)
    : string_(std::move(string)), font_(std::move(font)), style_(style), budget_(where.budget) {
  const uint64_t others =
      budget_->used_ - (replaced != nullptr && replaced->budget_ == budget_ ? replaced->bytes_ : 0);
  rendering made = render(*font_, string_, where, others, style_);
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
                             uint64_t others, const textstyle& style) {
  if (string.empty()) {
    return {};
  }
  const trimmed trim{f};
  if (f.scale() == 1.0 && style.plain() && !bidi::needs_shaping(string)) {
    return render_plain(f, string, where, others);
  }
  // A bitmap font lays out at its strike's size: the wrap width in its pixels.
  const int wrap =
      f.scale() == 1.0 ? style.wrap : static_cast<int>(std::floor(style.wrap / f.scale()));
  rendering made = shaped(f, string, where, others, style, std::max(wrap, style.wrap > 0 ? 1 : 0));
  if (f.scale() == 1.0) {
    return made;
  }
  return scaled(f, std::move(made), style.wrap, where, others);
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
