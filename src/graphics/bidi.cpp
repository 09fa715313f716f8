/*
 * Decodes UTF-8 and cuts it into runs of one level and one script. analyse() lists the characters
 * with their byte offsets, takes levels from FriBidi and scripts from HarfBuzz, gives characters
 * without a script of their own that of a neighbour, and joins equal neighbours into runs.
 * visual_order() turns a list of levels into a drawing order. decode(), next() and breakable() use
 * the same decoder as analyse(), so their byte positions agree with its runs. Nothing is kept
 * between calls.
 */
#include "graphics/bidi.hpp"

#include <algorithm>
#include <cstring>
#include <fribidi.h>
#include <hb.h>

namespace bidi {
namespace {
constexpr char32_t replacement = 0xFFFD;

// The character at `at` and its length; an invalid or overlong sequence is one replacement
// character one byte long.
std::pair<char32_t, size_t> decode_one(std::string_view s, size_t at) {
  // `at` must be below s.size(); this is not checked here.
  const auto b0 = static_cast<unsigned char>(s[at]);
  if (b0 < 0x80) {
    return {b0, 1};
  }
  size_t length = 0;
  char32_t c = 0;
  // The smallest value that needs this many bytes. C0 80 decodes to 0, below 0x80, and is refused
  // as overlong.
  char32_t least = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, c = b0 & 0x1F, least = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, c = b0 & 0x0F, least = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, c = b0 & 0x07, least = 0x10000;
  } else {
    // A continuation byte without a lead, or a byte from 0xF8 up.
    return {replacement, 1};
  }
  if (at + length > s.size()) {
    return {replacement, 1};
  }
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[at + i]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is used up, so a good character after it is not swallowed: C3 41 gives
      // U+FFFD, then 'A'.
      return {replacement, 1};
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms, values past the end of Unicode and UTF-16 surrogates are not characters.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return {replacement, 1};
  }
  return {c, length};
}

// Tests the top bit of eight bytes at once, whatever the byte order. The copy is there because
// `bytes` may not be aligned for a 64-bit read; all eight must be readable.
bool ascii8(const char* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return (word & 0x8080808080808080u) == 0;
}

bool shaped(char32_t c) {
  constexpr std::pair<char32_t, char32_t> ranges[] = {
      {0x0590, 0x0FFF}, {0x1000, 0x109F},   {0x1700, 0x1CFF},   {0x200E, 0x200F},
      {0x202A, 0x202E}, {0x2066, 0x2069},   {0xA800, 0xABFF},   {0xFB1D, 0xFDFF},
      {0xFE70, 0xFEFF}, {0x10800, 0x10FFF}, {0x11000, 0x11FFF}, {0x1E800, 0x1EFFF}};
  return std::any_of(std::begin(ranges), std::end(ranges),
                     [c](const auto& r) { return c >= r.first && c <= r.second; });
}

// Controls and marks: they steer the levels and draw nothing.
bool invisible(char32_t c, FriBidiCharType type) {
  // The three marks named by value have ordinary strong types in the bidi algorithm, so the two
  // macros do not catch them.
  return FRIBIDI_IS_EXPLICIT(type) || FRIBIDI_IS_ISOLATE(type) || c == 0x200E || c == 0x200F ||
         c == 0x061C;
}

bool takes_neighbours_script(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// The general category finds the combining marks. The joiner, variation selectors, emoji modifiers
// and tag characters are listed by value, as their categories don't set them apart.
bool joins_previous(char32_t c) {
  hb_unicode_funcs_t* u = hb_unicode_funcs_get_default();
  const hb_unicode_general_category_t g = hb_unicode_general_category(u, c);
  return g == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         g == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         g == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200D ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||
         (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F);
}
} // namespace

bool needs_shaping(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    // ASCII, as most game texts are all of, eight bytes at a time.
    if (at + 8 <= text.size() && ascii8(text.data() + at)) {
      // No range in shaped() starts below 0x80, so ASCII can be passed over without decoding.
      at += 8;
      continue;
    }
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const auto [c, length] = decode_one(text, at);
    if (shaped(c)) {
      return true;
    }
    at += length;
  }
  return false;
}

char32_t decode(std::string_view text, size_t at) {
  return decode_one(text, at).first;
}

// Moves on by at least one byte even on invalid input, so a loop over the text ends.
size_t next(std::string_view text, size_t at) {
  return at + decode_one(text, at).second;
}

bool breakable(std::string_view text, size_t at) {
  if (at == 0 || at >= text.size()) {
    return true;
  }
  if (joins_previous(decode_one(text, at).first)) {
    return false;
  }
  // The character before: step back over continuation bytes.
  size_t before = at - 1;
  // Goes back four bytes at most, the longest character. For a joiner E2 80 8D just before `at`,
  // it stops on E2 at `at` - 3.
  while (before > 0 && at - before < 4 &&
         (static_cast<unsigned char>(text[before]) & 0xC0) == 0x80) {
    --before;
  }
  const auto [c, length] = decode_one(text, before);
  // The character found counts only if it ends exactly at `at`; stray continuation bytes decode
  // shorter and are no joiner.
  return !(before + length == at && c == 0x200D);
}

paragraph analyse(std::string_view text, textstyle::direction direction, uint32_t script) {
  paragraph result;
  std::vector<FriBidiChar> chars;
  std::vector<size_t> offsets;
  for (size_t at = 0; at < text.size();) {
    const auto [c, length] = decode_one(text, at);
    chars.push_back(c);
    offsets.push_back(at);
    at += length;
  }
  // One offset more than there are characters, so that offsets[i + 1] is the end of the last one
  // too.
  offsets.push_back(text.size());
  const auto count = static_cast<FriBidiStrIndex>(chars.size());
  std::vector<FriBidiCharType> types(chars.size());
  std::vector<FriBidiBracketType> brackets(chars.size());
  std::vector<FriBidiLevel> levels(chars.size(), 0);
  // FRIBIDI_PAR_ON leaves the choice to the text's first strong character. FriBidi writes the
  // direction it settled on back into `base`, which result.rtl is read from.
  FriBidiParType base = direction == textstyle::direction::rtl   ? FRIBIDI_PAR_RTL
                        : direction == textstyle::direction::ltr ? FRIBIDI_PAR_LTR
                                                                 : FRIBIDI_PAR_ON;
  if (count > 0) {
    fribidi_get_bidi_types(chars.data(), count, types.data());
    fribidi_get_bracket_types(chars.data(), count, types.data(), brackets.data());
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &base,
                                            levels.data()) == 0) {
      // Only when it cannot allocate: left to right, as without it.
      std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
      base = FRIBIDI_PAR_LTR;
    }
  }
  result.rtl = FRIBIDI_IS_RTL(base);

  // Each character's script. Common and Inherited ones take the one before at the same level,
  // else the one after, so that a space between two directions goes with the run it reads in.
  hb_unicode_funcs_t* u = hb_unicode_funcs_get_default();
  std::vector<uint32_t> scripts(chars.size(), 0);
  for (size_t i = 0; i < chars.size(); ++i) {
    const hb_script_t s = hb_unicode_script(u, chars[i]);
    // A script asked for wins over each character's own; 0 marks one still to be filled in by the
    // two passes below.
    scripts[i] = script != 0 ? script : takes_neighbours_script(s) ? 0 : uint32_t{s};
  }
  // Going forward, a filled-in script carries on through several neutral characters: in "a, b" the
  // comma and then the space become Latin.
  for (size_t i = 1; i < chars.size(); ++i) {
    if (scripts[i] == 0 && levels[i] == levels[i - 1]) {
      scripts[i] = scripts[i - 1];
    }
  }
  // What is still 0 takes the script after it, at whatever level. Text with no script at all, such
  // as "123", ends up Latin, so no run is left with 0.
  uint32_t after = HB_SCRIPT_LATIN;
  for (size_t i = chars.size(); i-- > 0;) {
    if (scripts[i] == 0) {
      scripts[i] = after;
    }
    after = scripts[i];
  }
  for (size_t i = 0; i < chars.size(); ++i) {
    if (invisible(chars[i], types[i])) {
      continue;
    }
    const auto level = static_cast<uint8_t>(levels[i]);
    // The byte test keeps a skipped control out of the runs: "ab", U+200E, "cd" gives bytes 0 to 2
    // and 5 to 7, two runs even at the same level and script.
    if (!result.runs.empty() && result.runs.back().end == offsets[i] &&
        result.runs.back().level == level && result.runs.back().script == scripts[i]) {
      result.runs.back().end = offsets[i + 1];
    } else {
      result.runs.push_back({offsets[i], offsets[i + 1], level, scripts[i]});
    }
  }
  return result;
}

// Entry k of the result is the index of the item drawn k-th from the left. For levels 1, 2, 2,
// level 2 gives 0, 2, 1 and level 1 reverses it all to 1, 2, 0: the inner pair, reversed twice,
// reads left to right again.
std::vector<size_t> visual_order(const std::vector<uint8_t>& levels) {
  std::vector<size_t> order(levels.size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  if (levels.empty()) {
    return order;
  }
  const uint8_t highest = *std::max_element(levels.begin(), levels.end());
  // Stays 255 when no level is odd; the loop below then does not run and the order stays logical.
  uint8_t lowest_odd = 255;
  for (uint8_t l : levels) {
    if ((l & 1) != 0) {
      lowest_odd = std::min(lowest_odd, l);
    }
  }
  // From the highest level down to the lowest odd one, every stretch at that level or higher is
  // reversed.
  for (int level = highest; level >= lowest_odd && level > 0; --level) {
    for (size_t i = 0; i < order.size();) {
      // Levels are looked up through `order`, since earlier rounds have already moved the items.
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < order.size() && levels[order[j]] >= level) {
        ++j;
      }
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                   order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

uint32_t script_tag(std::string_view name) {
  if (name.size() != 4 || !std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      })) {
    return 0;
  }
  // HarfBuzz adjusts the case, so "arab" and "Arab" give the same tag.
  return hb_script_from_string(name.data(), 4);
}

void script_name(uint32_t tag, char (&name)[5]) {
  hb_tag_to_string(hb_script_to_iso15924_tag(static_cast<hb_script_t>(tag)), name);
  // hb_tag_to_string() writes four characters and no terminator.
  name[4] = '\0';
}
} // namespace bidi
