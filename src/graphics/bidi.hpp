// bidi: a paragraph of UTF-8 cut into runs that each shape in one direction and one script, by
// the Unicode bidirectional algorithm (FriBidi) and HarfBuzz's script of each character.
#pragma once

#include "graphics/textstyle.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bidi {
struct run {
  // Bytes of the paragraph.
  size_t begin;
  size_t end;
  // Odd levels read right to left.
  uint8_t level;
  // An ISO 15924 tag as HarfBuzz packs it (HB_TAG), never Common nor Inherited.
  uint32_t script;
  bool rtl() const { return (level & 1) != 0; }
};

// Whether `text` holds a character that is drawn right only by shaping: a right-to-left one, a
// bidi control, or one of a script whose letters change shape or order (Indic, Thai, ...).
bool needs_shaping(std::string_view text);

struct paragraph {
  // In logical order; bidi controls and marks, which draw nothing, belong to none.
  std::vector<run> runs;
  bool rtl = false;
};
// `text` holds no '\n'. Invalid UTF-8 bytes are each a character of their own, left to right.
// `script`, when not 0, is every run's.
paragraph analyse(std::string_view text, textstyle::direction direction, uint32_t script);

// The order in which items of these levels are drawn from left to right (rule L2).
std::vector<size_t> visual_order(const std::vector<uint8_t>& levels);

// A 4-letter tag as HarfBuzz packs it, 0 for anything else.
uint32_t script_tag(std::string_view name);
// The 4-letter name of a packed tag.
void script_name(uint32_t tag, char (&name)[5]);

// Where a line may be broken inside a word: not before a combining mark, a joiner, a variation
// selector or an emoji modifier, nor after a joiner.
bool breakable(std::string_view text, size_t at);
// The character at `at`; an invalid sequence is U+FFFD, one byte long.
char32_t decode(std::string_view text, size_t at);
// The byte after the character at `at`.
size_t next(std::string_view text, size_t at);
} // namespace bidi
