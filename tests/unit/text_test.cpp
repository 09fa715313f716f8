// Texts: laid out as SDL_ttf's wrapped rendering lays them out, pixel for pixel, in time linear in
// their length; fonts with hostile metrics refused before SDL_ttf allocates past the limits; the
// budget of all texts.
#include "fontmetrics.hpp"
#include "graphics/font.hpp"
#include "graphics/text.hpp"
#include "sdl.hpp"
#include "support.hpp"
#include "surfaces.hpp"

#include <SDL_ttf.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
using bytes = std::vector<uint8_t>;

// Reads the file as raw bytes. One that cannot be opened gives an empty vector, not an error, so a
// font that is not installed shows up only later, when it is used.
bytes file_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";

// Copies `data` into a buffer of its own, so the caller may pass a temporary or use the same bytes
// for several sizes. The name turns up in error messages: the budget test expects "test.ttf".
std::shared_ptr<font> open(const bytes& data, int pixels, const std::string& name = "test.ttf") {
  return std::make_shared<font>(name, std::make_shared<const bytes>(data), pixels);
}

// A target without a renderer, for tests that only look at the surface made. Each call brings a
// new budget, so texts rendered in one call do not count against the next.
text::target limits(::size side = {8192, 8192}) {
  return {nullptr, side, 4096 * 4096, std::make_shared<textbudget>()};
}

// SDL_ttf's own rendering of the whole text at once, which the engine's must equal.
text::surface wrapped(const font& f, const std::string& s) {
  // A wrap width of 0 makes SDL_ttf break lines at newlines only.
  return {TTF_RenderUTF8_Blended_Wrapped(f.handle(), s.c_str(), {255, 255, 255, 255}, 0),
          SDL_FreeSurface};
}

// The largest block SDL (and so SDL_ttf, for its surfaces) allocates while it is alive.
class allocations {
public:
  // SDL takes plain function pointers, so the lambdas capture nothing and reach this object
  // through `self`. It has to be set, and the old functions saved, before the new ones are
  // installed. Only one such object may be alive at a time.
  allocations() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    self = this;
    SDL_SetMemoryFunctions(
        [](size_t n) { return self->seen(n), self->malloc_(n); },
        [](size_t n, size_t size) { return self->seen(n * size), self->calloc_(n, size); },
        [](void* p, size_t n) { return self->seen(n), self->realloc_(p, n); }, free_);
  }
  // Blocks allocated while watched come from the saved functions themselves, so they can still be
  // freed after this.
  ~allocations() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  size_t largest() const { return largest_; }

private:
  // Keeps the largest single request, not a sum, and notes it before the allocation is tried, so a
  // huge request counts even if it fails.
  void seen(size_t n) { largest_ = std::max(largest_, n); }
  static inline allocations* self = nullptr;
  SDL_malloc_func malloc_;
  SDL_calloc_func calloc_;
  SDL_realloc_func realloc_;
  SDL_free_func free_;
  size_t largest_ = 0;
};
} // namespace

TEST(text, pixels_are_those_of_sdl_ttf_drawing_the_whole_text) {
  const sdl_init video(SDL_INIT_VIDEO);
  std::string many;
  for (int i = 0; i < 60; ++i) {
    many += std::string(size_t(i % 7), 'x') + (i % 5 == 0 ? "\xc3\x89g" : "") + "\n";
  }
  const std::string texts[] = {
      "Score: 0123456789",
      "IIII\nIIII",
      "two\nlines\n\nand an empty one",
      "trailing newline\n",
      "\nleading newline",
      "\n\nx\n\n",
      " ",
      // Right-to-left letters are put in reading order first (textlayout_test).
      "caf\xc3\xa9 \xc3\x9f \xe2\x98\x85 \xf0\x9f\x98\x80",
      "\xff\xfe\xc3 broken \xe2\x82 utf-8 \xed\xa0\x80\nsecond \xe2\n\xe2\x82\nend",
      "fi ffl AV To Wa \t tab\r\ncarriage return",
      "\xc3\x85ngstr\xc3\xb6m\ngjpqy\n\xc3\x89\xc3\x8a\xc3\x8b",
      many,
  };
  for (const char* file :
       {"DejaVuSans.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSans-Bold.ttf"}) {
    const bytes data = file_bytes(dejavu + file);
    for (int pixels : {1, 7, 13, 24, 40, 97}) {
      // One font object draws all the texts of a size in turn, so state left behind by one text
      // would show in the next.
      const auto f = open(data, pixels);
      for (const std::string& s : texts) {
        const text::rendering made = text::render(*f, s, limits(), 0);
        const text::surface expected = wrapped(*f, s);
        // A text without width has no surface to compare, and the checks below read through both
        // pointers.
        if (made.dimensions.width() == 0) {
          // Drawn by nothing: SDL_ttf is never asked.
          EXPECT_EQ(made.pixels, nullptr);
          continue;
        }
        EXPECT_TRUE(same_pixels(made.pixels.get(), expected.get()))
            << file << " at " << pixels << ": " << s;
        EXPECT_EQ(made.dimensions.width(), expected->w);
        EXPECT_EQ(made.dimensions.height(), expected->h);
      }
    }
  }
}

// Both renderings use the same font object, at a size above max_cached_size, so anything the first
// one releases or leaves changed in the font would show as a difference in the second.
TEST(text, large_fonts_give_their_glyphs_back_and_draw_the_same_again) {
  const sdl_init video(SDL_INIT_VIDEO);
  const auto f = open(file_bytes(font::default_path), font::max_cached_size + 36);
  const text::rendering first = text::render(*f, "Glyphs\nagain", limits(), 0);
  const text::rendering second = text::render(*f, "Glyphs\nagain", limits(), 0);
  EXPECT_TRUE(same_pixels(first.pixels.get(), second.pixels.get()));
}

// Each scenario patches the metrics of the default font and renders a short text. Either outcome
// passes, a drawing within 8192 pixels a side or one of two refusals, but in both no single SDL
// allocation may exceed the bound.
TEST(text, hostile_metrics_are_refused_before_sdl_ttf_allocates_past_the_limits) {
  const sdl_init video(SDL_INIT_VIDEO);
  const bytes base = file_bytes(font::default_path);
  std::string lines;
  for (int i = 0; i < 4096; ++i) {
    lines += "WW\n";
  }
  struct scenario {
    const char* name;
    // In order: ascent, descent, line gap and, where given, advance.
    fontmetrics::metrics m;
    int pixels;
    std::string shown;
  };
  const scenario scenarios[] = {
      {"line gap -32768", {1901, -483, -32768}, 1024, "AAAAAAA\nW\nW\nW"},
      {"line gap -4000", {1901, -483, -4000}, 1024, "AAAAAAA\nW\nW\nW"},
      {"line gap 32767", {1901, -483, 32767}, 1024, "A\nA"},
      {"ascent 32767", {32767, -483, 0}, 1024, "A"},
      {"descent -32768", {1901, -32768, 0}, 1024, "A"},
      {"height negative", {-32768, 32767, 0}, 1024, "A\nB"},
      {"height negative, spaces", {-32768, 32767, 0}, 1024, "  \n "},
      {"height negative, small", {-1000, 1000, 0}, 20, " "},
      {"all zero", {0, 0, 0}, 1024, "A\nB\nC"},
      {"line skip 0, many lines", {1, -1, -2}, 512, lines},
      {"advance 65535", {1901, -483, 0, 65535}, 1024, "AB"},
      {"advance 0", {1901, -483, 0, 0}, 1024, "WWWWWWWWWWWWWWWWWWWW\nW"},
  };
  // The largest text surface (RGBA) and the most one line drawn alone may take.
  const size_t bound = size_t{4} * text::max_line_pixels;
  for (const auto& [name, m, pixels, shown] : scenarios) {
    const auto f = open(fontmetrics::with_metrics(base, m), pixels);
    // Created after the font is opened, so that only the allocations of rendering are measured.
    const allocations watched;
    // message_of gives "no error" when nothing is thrown; the size checks inside run only if the
    // text was not refused.
    const std::string error = message_of([&] {
      const text::rendering made = text::render(*f, shown, limits(), 0);
      EXPECT_LE(made.dimensions.width(), 8192) << name;
      EXPECT_LE(made.dimensions.height(), 8192) << name;
    });
    EXPECT_LE(watched.largest(), bound) << name;
    EXPECT_TRUE(error == "no error" ||
                error.rfind("[TTF_SizeUTF8] text larger than the renderer's textures: ", 0) == 0 ||
                error.rfind("[TTF_SizeUTF8] text whose lines overlap too much: ", 0) == 0)
        << name << ": " << error;
  }
  // The fixtures do what they say.
  EXPECT_GT(
      TTF_FontLineSkip(open(fontmetrics::with_metrics(base, {1901, -483, -32768}), 1024)->handle()),
      8192);
  // Ascent 1, descent -1 and gap -2 give 1 + 1 - 2 = 0, so all 4096 lines of that scenario fall on
  // the same spot.
  EXPECT_EQ(TTF_FontLineSkip(open(fontmetrics::with_metrics(base, {1, -1, -2}), 512)->handle()), 0);
}

TEST(text, the_budget_of_all_texts_refuses_more_and_counts_what_is_replaced) {
  platform sdl;
  const auto f = open(file_bytes(font::default_path), 1024);
  const text::target where{
      sdl.renderer(), {8192, 8192}, 4096 * 4096, std::make_shared<textbudget>()};
  std::vector<std::unique_ptr<text>> shown;
  const std::string wide = "WWWWW";
  std::string error;
  // Adds equal texts until one is refused. A constructor that throws adds nothing to `shown`, so
  // it holds just the accepted ones; the cap of 100 ends the loop if no refusal comes.
  while (error.empty() && shown.size() < 100) {
    error = message_of([&] { shown.push_back(std::make_unique<text>(wide, f, where)); });
    if (error == "no error") {
      error.clear();
    }
  }
  // Must stop the test on failure, since front() and back() below need elements.
  ASSERT_GT(shown.size(), 1u);
  EXPECT_LT(shown.size(), 100u);
  // Text, font and target are the same for all, so each costs the same and the total must be an
  // exact multiple.
  const uint64_t one = shown.front()->bytes();
  EXPECT_EQ(where.budget->used(), one * shown.size());
  EXPECT_LE(where.budget->used(), textbudget::max_bytes);
  EXPECT_EQ(error.rfind("[TTF_SizeUTF8] texts over the engine's budget: test.ttf, error: ", 0), 0u)
      << error;
  // Taking the place of one that is shown fits; letting one go gives its bytes back.
  text& last = *shown.back();
  // The budget is full, so this fits only because the bytes of `last` are not counted beside the
  // new ones. `again` dies at the end of the lambda.
  EXPECT_EQ(message_of([&] { text again(wide, f, where, &last); }), "no error");
  // Destroys the text `last` refers to, so that reference must not be used from here on.
  shown.pop_back();
  EXPECT_EQ(where.budget->used(), one * shown.size());
}
