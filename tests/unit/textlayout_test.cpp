// Texts laid out beyond their lines: cut into runs of one direction and script, shaped and put
// in reading order, wrapped to a width and aligned; fonts of bitmaps only scaled to their size.
// References are drawn here by SDL_ttf, told the direction and script by hand.
#include "graphics/bidi.hpp"
#include "graphics/font.hpp"
#include "graphics/text.hpp"
#include "sdl.hpp"
#include "surfaces.hpp"

#include <SDL_ttf.h>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
using bytes = std::vector<uint8_t>;

const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// From fonts-lohit-deva and fonts-noto-color-emoji, which tools/setup installs for the tests.
const std::string devanagari = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";
const std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

std::shared_ptr<font> open(const std::string& path, int pixels) {
  std::ifstream file(path, std::ios::binary);
  auto data = std::make_shared<const bytes>(std::istreambuf_iterator<char>(file),
                                            std::istreambuf_iterator<char>());
  return std::make_shared<font>(path, data, pixels);
}

text::target limits() {
  return {nullptr, {8192, 8192}, 4096 * 4096, std::make_shared<textbudget>()};
}

using surface = text::surface;

// SDL_ttf's drawing of `s` in one direction and script, or its own defaults for an empty script.
surface reference(const font& f, const std::string& s, bool rtl = false, const char* script = "") {
  if (*script != '\0') {
    TTF_SetFontDirection(f.handle(), rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f.handle(), script);
  }
  surface made(TTF_RenderUTF8_Blended(f.handle(), s.c_str(), {255, 255, 255, 255}),
               SDL_FreeSurface);
  TTF_SetFontDirection(f.handle(), TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(f.handle(), "Zzzz");
  return made;
}

// Lines drawn each alone by SDL_ttf and put into a box of `width` by hand, one line skip apart.
surface by_hand(const font& f, const std::vector<std::string>& lines, int width,
                textstyle::alignment align) {
  const int skip = TTF_FontLineSkip(f.handle());
  const int height = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(f.handle());
  surface whole(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
                SDL_FreeSurface);
  SDL_FillRect(whole.get(), nullptr, 0x00FFFFFFu);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) {
      continue;
    }
    const surface line = reference(f, lines[i]);
    SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_NONE);
    const int free = width - line->w;
    SDL_Rect at{align == textstyle::alignment::right    ? free
                : align == textstyle::alignment::center ? free / 2
                                                        : 0,
                skip * static_cast<int>(i), line->w, line->h};
    SDL_BlitSurface(line.get(), nullptr, whole.get(), &at);
  }
  return whole;
}

std::string describe(std::string_view text, const bidi::paragraph& p) {
  std::string out = p.rtl ? "rtl:" : "ltr:";
  for (const bidi::run& r : p.runs) {
    char name[5];
    bidi::script_name(r.script, name);
    out += " " + std::string(text.substr(r.begin, r.end - r.begin)) + "/" +
           std::to_string(r.level) + "/" + name;
  }
  return out;
}
} // namespace

TEST(bidi, items_are_drawn_in_the_order_of_rule_l2) {
  const std::pair<std::vector<uint8_t>, std::vector<size_t>> cases[] = {
      {{}, {}},
      {{0, 0, 0}, {0, 1, 2}},
      {{1, 1, 1}, {2, 1, 0}},
      {{0, 1, 1, 0}, {0, 2, 1, 3}},
      {{1, 2, 2, 1}, {3, 1, 2, 0}},
      {{0, 1, 2, 1, 0}, {0, 3, 2, 1, 4}},
      {{2, 2, 0}, {0, 1, 2}},
  };
  for (const auto& [levels, order] : cases) {
    EXPECT_EQ(bidi::visual_order(levels), order) << levels.size();
  }
}

TEST(bidi, runs_have_one_direction_and_one_script) {
  using dir = textstyle::direction;
  struct row {
    const char* text;
    dir direction;
    const char* forced;
    const char* runs;
  };
  const row cases[] = {
      {"abc", dir::automatic, "", "ltr: abc/0/Latn"},
      {"", dir::automatic, "", "ltr:"},
      {"abc", dir::rtl, "", "rtl: abc/2/Latn"},
      {"abc", dir::automatic, "Arab", "ltr: abc/0/Arab"},
      {"עברית", dir::automatic, "", "rtl: עברית/1/Hebr"},
      {"עברית", dir::ltr, "", "ltr: עברית/1/Hebr"},
      // Spaces take the script before them, and leading ones the first after.
      {"hi עברית yes", dir::automatic, "", "ltr: hi /0/Latn עברית/1/Hebr  yes/0/Latn"},
      {"  مرحبا", dir::automatic, "", "rtl:   مرحبا/1/Arab"},
      {"123 עברית", dir::automatic, "", "rtl: 123/2/Hebr  עברית/1/Hebr"},
      {"one עברית", dir::rtl, "", "rtl: one/2/Latn  עברית/1/Hebr"},
      {"नमस्ते abc", dir::automatic, "", "ltr: नमस्ते /0/Deva abc/0/Latn"},
      // Controls steer and vanish, paired or not.
      {"\u202Eabc\u202C", dir::automatic, "", "ltr: abc/1/Latn"},
      {"\u202Babc", dir::automatic, "", "ltr: abc/2/Latn"},
      {"ab\u2067cd", dir::automatic, "", "ltr: ab/0/Latn cd/2/Latn"},
      {"\u2069\u202C\u200F", dir::automatic, "", "rtl:"},
      // Broken UTF-8: each bad byte a character of its own, kept in the run.
      {"a\xff\xc3z", dir::automatic, "", "ltr: a\xff\xc3z/0/Latn"},
  };
  for (const row& c : cases) {
    const bidi::paragraph p = bidi::analyse(c.text, c.direction, bidi::script_tag(c.forced));
    EXPECT_EQ(describe(c.text, p), c.runs) << c.text;
  }
}

TEST(bidi, script_names_are_four_letters) {
  const std::pair<const char*, bool> cases[] = {
      {"Arab", true}, {"hebr", true},    {"DEVA", true},  {"Zzzz", true},  {"", false},
      {"Ara", false}, {"Arabic", false}, {"Ar4b", false}, {"Ar b", false},
  };
  for (const auto& [name, known] : cases) {
    EXPECT_EQ(bidi::script_tag(name) != 0, known) << name;
  }
}

TEST(bidi, words_break_between_characters_never_inside_one) {
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::string thumb = "\U0001F44D\U0001F3FD";
  const std::string accent = "e\u0301x";
  struct row {
    std::string text;
    size_t at;
    bool breakable;
  };
  const row cases[] = {
      {"abc", 1, true},      {accent, 1, false}, // before the combining acute
      {accent, 3, true},                         // after it
      {thumb, 4, false},                         // before the skin tone
      {family, 4, false},                        // before a joiner
      {family, 7, false},                        // after it
      {"क्ष", 3, false},                          // before the virama
      {"\xff\xfe", 1, true},                     // between two bad bytes
  };
  for (const row& c : cases) {
    EXPECT_EQ(bidi::breakable(c.text, c.at), c.breakable) << c.text << " at " << c.at;
  }
}

TEST(textlayout, scripts_are_shaped_and_read_in_their_order) {
  const sdl_init video(SDL_INIT_VIDEO);
  struct row {
    std::string file;
    std::string shown;
    // What a reader expects, drawn by SDL_ttf as told.
    std::string drawn;
    bool rtl;
    const char* script;
  };
  const row cases[] = {
      // Hebrew joins no letters: its reading order is its letters backwards, left to right.
      {dejavu, "עברית", "תירבע", false, "Latn"},
      {dejavu, "עברית", "עברית", true, "Hebr"},
      {dejavu, "مرحبا", "مرحبا", true, "Arab"},
      {devanagari, "क्षत्रिय हिन्दी", "क्षत्रिय हिन्दी", false, "Deva"},
      // A forced direction of the paragraph leaves each run its own.
      {dejavu, "abc", "abc", false, "Latn"},
  };
  for (const row& c : cases) {
    const auto f = open(c.file, 32);
    const text::rendering made = text::render(*f, c.shown, limits(), 0);
    const surface expected = reference(*f, c.drawn, c.rtl, c.script);
    EXPECT_TRUE(same_pixels(made.pixels.get(), expected.get())) << c.shown;
    // Not what the font draws unshaped, in typing order.
    if (c.shown != "abc") {
      EXPECT_FALSE(same_pixels(made.pixels.get(), reference(*f, c.shown).get())) << c.shown;
    }
  }
}

TEST(textlayout, mixed_directions_put_each_run_in_its_place) {
  const sdl_init video(SDL_INIT_VIDEO);
  const auto f = open(dejavu, 24);
  // A left-to-right paragraph: "one " then the Hebrew word, drawn right to left, to its right.
  const text::rendering made = text::render(*f, "one עברית", limits(), 0);
  const surface left = reference(*f, "one ", false, "Latn");
  const surface right = reference(*f, "עברית", true, "Hebr");
  ASSERT_NE(made.pixels, nullptr);
  EXPECT_EQ(made.dimensions.width(), left->w + right->w);
  // The same paragraph read right to left: its first word, "one", on the right.
  textstyle rtl;
  rtl.dir = textstyle::direction::rtl;
  const text::rendering turned = text::render(*f, "one עברית", limits(), 0, rtl);
  const surface first = reference(*f, "one", false, "Latn");
  ASSERT_NE(turned.pixels, nullptr);
  SDL_Rect part{turned.pixels->w - first->w, 0, first->w, first->h};
  surface cut(SDL_CreateRGBSurfaceWithFormat(0, first->w, first->h, 32, SDL_PIXELFORMAT_ARGB8888),
              SDL_FreeSurface);
  SDL_SetSurfaceBlendMode(turned.pixels.get(), SDL_BLENDMODE_NONE);
  SDL_BlitSurface(turned.pixels.get(), &part, cut.get(), nullptr);
  EXPECT_TRUE(same_pixels(cut.get(), first.get()));
}

TEST(textlayout, shaping_leaves_the_shared_font_as_it_was) {
  const sdl_init video(SDL_INIT_VIDEO);
  const auto f = open(dejavu, 24);
  const surface before = reference(*f, "مرحبا Score");
  textstyle forced;
  forced.script = "Arab";
  forced.dir = textstyle::direction::rtl;
  text::render(*f, "مرحبا", limits(), 0, forced);
  EXPECT_TRUE(same_pixels(reference(*f, "مرحبا Score").get(), before.get()));
}

TEST(textlayout, wrapped_lines_are_those_broken_by_hand) {
  const sdl_init video(SDL_INIT_VIDEO);
  using align = textstyle::alignment;
  struct row {
    std::string shown;
    int wrap;
    align how;
    std::vector<std::string> lines;
    bool mono = false;
  };
  const auto sans = open(dejavu, 24);
  const auto mono = open("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 24);
  const int word = reference(*sans, "aaa bbb")->w;
  const int five = reference(*mono, "aaaaa")->w;
  const row cases[] = {
      {"aaa bbb ccc", word, align::left, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", word + 1000, align::left, {"aaa bbb ccc"}},
      {"aaa bbb ccc", word, align::right, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", word, align::center, {"aaa bbb", "ccc"}},
      // Spaces where a line breaks are not drawn, however many.
      {"aaa bbb     ccc", word, align::left, {"aaa bbb", "ccc"}},
      // Each '\n' still starts a line.
      {"aaa\n\nbbb ccc", word, align::center, {"aaa", "", "bbb ccc"}},
      // A final one starts none.
      {"aaa bbb ccc\n", word, align::left, {"aaa bbb", "ccc"}},
      // A word longer than the width is cut where it fits, at least one character a line.
      {"aaabbbaaabbb", five, align::left, {"aaabb", "baaab", "bb"}, true},
      {"ab aaabbbaaabbb", five + 1, align::right, {"ab", "aaabb", "baaab", "bb"}, true},
      {std::string(23, 'a') + " b",
       five,
       align::left,
       {"aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaa b"},
       true},
      {"wide", 1, align::left, {"w", "i", "d", "e"}},
      // Justified lines are only those broken by the wrap; the last stays at the start.
      {"aaa bbb", word, align::justify, {"aaa bbb"}},
  };
  for (const row& c : cases) {
    textstyle style;
    style.wrap = c.wrap;
    style.align = c.how;
    const auto& f = c.mono ? mono : sans;
    const text::rendering made = text::render(*f, c.shown, limits(), 0, style);
    const surface expected = by_hand(*f, c.lines, c.wrap, c.how);
    EXPECT_TRUE(same_pixels(made.pixels.get(), expected.get())) << c.shown << " in " << c.wrap;
    EXPECT_EQ(made.dimensions.width(), c.wrap) << c.shown;
  }
}

TEST(textlayout, justified_lines_fill_the_width) {
  const sdl_init video(SDL_INIT_VIDEO);
  const auto f = open(dejavu, 24);
  textstyle style;
  style.align = textstyle::alignment::justify;
  style.wrap = reference(*f, "aa bb cc")->w + 40;
  const text::rendering made = text::render(*f, "aa bb cc dddddddd", limits(), 0, style);
  ASSERT_NE(made.pixels, nullptr);
  // The first line's ink reaches both ends: some pixel drawn in its first and last few columns.
  const auto inked = [&](int from, int to) {
    for (int y = 0; y < TTF_FontHeight(f->handle()); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(made.pixels->pixels) + y * made.pixels->pitch);
      for (int x = from; x < to; ++x) {
        if ((row[x] >> 24) != 0) {
          return true;
        }
      }
    }
    return false;
  };
  EXPECT_TRUE(inked(0, 4));
  EXPECT_TRUE(inked(style.wrap - 6, style.wrap));
}

TEST(textlayout, line_spacing_sets_the_distance_between_lines) {
  const sdl_init video(SDL_INIT_VIDEO);
  const auto f = open(dejavu, 20);
  const int skip = TTF_FontLineSkip(f->handle());
  const int row = std::max(TTF_FontHeight(f->handle()), skip);
  const std::pair<double, int> cases[] = {
      {1.0, 2 * skip + row}, {2.0, 4 * skip + row}, {0.0, row}, {0.5, 2 * (skip / 2) + row}};
  for (const auto& [spacing, height] : cases) {
    textstyle style;
    style.line_spacing = spacing;
    EXPECT_EQ(text::render(*f, "a\nb\nc", limits(), 0, style).dimensions.height(), height)
        << spacing;
  }
}

TEST(textlayout, long_mixed_text_is_laid_out_within_the_limits) {
  const sdl_init video(SDL_INIT_VIDEO);
  const auto f = open(dejavu, 12);
  std::string mixed;
  const std::string words[] = {"abc ", "עברית ", "\u202B", "مرحبا ", "\u2067", "123 ", "\u202C"};
  for (size_t i = 0; mixed.size() + 16 < text::max_length; ++i) {
    mixed += words[i % std::size(words)];
  }
  textstyle style;
  style.wrap = 600;
  const text::rendering made = text::render(*f, mixed, limits(), 0, style);
  EXPECT_EQ(made.dimensions.width(), 600);
  EXPECT_GT(made.dimensions.height(), 50 * TTF_FontLineSkip(f->handle()));
  // Unwrapped, it is one line wider than any texture: refused, not drawn.
  try {
    textstyle centred;
    centred.align = textstyle::alignment::center;
    text::render(*f, mixed, limits(), 0, centred);
    ADD_FAILURE() << "drawn";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("[TTF_SizeUTF8] text larger than the renderer's "
                                          "textures: ",
                                          0),
              0u)
        << e.what();
  }
}

TEST(textlayout, bitmap_fonts_are_drawn_at_their_size_in_their_colours) {
  const sdl_init video(SDL_INIT_VIDEO);
  const std::string smile = "\U0001F600";
  for (int pixels : {12, 24, 109, 300}) {
    const auto f = open(emoji, pixels);
    const text::rendering made = text::render(*f, smile, limits(), 0);
    ASSERT_NE(made.pixels, nullptr);
    // Noto Color Emoji has one strike, 109 pixels a em and 128 high.
    EXPECT_EQ(made.dimensions.height(), static_cast<int>(std::lround(128.0 * pixels / 109)))
        << pixels;
    bool coloured = false;
    const auto* p = static_cast<const uint32_t*>(made.pixels->pixels);
    for (int i = 0; i < made.pixels->w; ++i) {
      const uint32_t c = p[(made.pixels->h / 2) * made.pixels->pitch / 4 + i];
      coloured = coloured || (((c >> 16) & 0xFF) != (c & 0xFF) && (c >> 24) != 0);
    }
    EXPECT_TRUE(coloured) << pixels;
  }
  // A family joined by ZWJ, and a thumb with its skin tone, draw as one glyph each.
  const auto f = open(emoji, 40);
  const int one = text::render(*f, smile, limits(), 0).dimensions.width();
  for (const std::string joined :
       {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "\U0001F44D\U0001F3FD"}) {
    EXPECT_EQ(text::render(*f, joined, limits(), 0).dimensions.width(), one) << joined;
    textstyle narrow;
    narrow.wrap = 1;
    // Wrapped to nothing, it stays one glyph on one line.
    EXPECT_EQ(text::render(*f, joined, limits(), 0, narrow).dimensions.height(),
              text::render(*f, smile, limits(), 0).dimensions.height())
        << joined;
  }
}
