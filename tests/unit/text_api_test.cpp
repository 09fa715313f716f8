// The Entity fields that lay its text out (wrap, align, line_spacing, direction, script) and the
// enumerations TextAlign and TextDirection, as a script sees them.
#include "game.hpp"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {
// Runs `script` as the body of a Lua function, with a newly spawned entity `e` in scope, and gives
// back the last line of the output, its newline included. Each call builds its own tree, so no
// case sees fields set by another.
std::string last_line(const std::string& script) {
  tree t;
  // The function call is the last argument of print, so all the values it returns are shown, with
  // tabs between them: `return e.wrap, e.align` prints "0\t0". A case must therefore end in its
  // return statement.
  t.file("scripts/main.lua",
         game_prelude + "local e = engine:spawn() print((function() " + script + " end)())\n");
  const std::string out = play(t, [](lua_State*) {});
  // The search starts at size - 2 to step over the final newline. For "a\nb\n" it starts at index
  // 2, finds the newline at 1 and returns "b\n". With a single line rfind gives npos, and npos + 1
  // is 0, so the whole output comes back.
  return out.substr(out.rfind('\n', out.size() - 2) + 1);
}
} // namespace

// Refused values are caught inside the script by pcall, and select(2, ...) picks out the message,
// so a failure is compared as ordinary output. Not a number is treated differently by field: wrap
// takes it as 0, while line_spacing refuses it.
TEST(text_api, layout_fields_convert_check_and_keep_the_entity_on_failure) {
  // An expected string that ends in a newline fixes the whole line; one that does not leaves the
  // rest open, as for 1e12 or the size of a text that is too large.
  const std::pair<const char*, const char*> cases[] = {
      {"return e.wrap, e.align, e.line_spacing, e.direction, e.script", "0\t0\t1.0\t0\tnil\n"},
      {"e.wrap = '200.4' return e.wrap", "200\n"},
      {"e.wrap = 100 e.wrap = nil return e.wrap", "0\n"},
      {"e.text = 'a b' e.wrap = 100 return e.width", "100\n"},
      {"e.wrap = 100 e.text = 'a b' e.wrap = 0 return e.width < 100", "true\n"},
      {"e.align = TextAlign.justify return e.align == TextAlign.justify, TextAlign.center",
       "true\t1\n"},
      {"e.align = TextAlign.right e.align = nil return e.align", "0\n"},
      {"e.line_spacing = '1.5' return e.line_spacing", "1.5\n"},
      {"e.text = 'a\\nb' local h = e.height e.line_spacing = 2 return e.height > h", "true\n"},
      {"e.direction = TextDirection.rtl return e.direction, TextDirection.ltr", "2\t1\n"},
      {"e.script = 'arab' return e.script", "arab\n"},
      {"e.script = 'Arab' e.script = nil return e.script", "nil\n"},
      {"return select(2, pcall(function() e.wrap = -1 end))",
       "[Entity.wrap] wrap width out of range: -1, expected 0 (none) to 16384 pixels\n"},
      {"return select(2, pcall(function() e.wrap = 1e12 end))",
       "[Entity.wrap] wrap width out of range: "},
      {"return select(2, pcall(function() e.wrap = 16385 end))",
       "[Entity.wrap] wrap width out of range: 16385, expected 0 (none) to 16384 pixels\n"},
      {"e.wrap = 0/0 return e.wrap", "0\n"},
      {"return select(2, pcall(function() e.line_spacing = 0/0 end))",
       "[Entity.line_spacing] line spacing out of range: nan, expected a number from 0 to 16\n"},
      {"return select(2, pcall(function() e.line_spacing = -0.5 end))",
       "[Entity.line_spacing] line spacing out of range: -0.5, expected a number from 0 to 16\n"},
      {"return select(2, pcall(function() e.line_spacing = 1/0 end))",
       "[Entity.line_spacing] line spacing out of range: inf, expected a number from 0 to 16\n"},
      {"return select(2, pcall(function() e.align = 4 end))",
       "[Entity.align] unknown alignment: 4, expected 0 to 3\n"},
      {"return select(2, pcall(function() e.direction = -1 end))",
       "[Entity.direction] unknown direction: -1, expected 0 to 2\n"},
      {"return select(2, pcall(function() e.script = 'Latin' end))",
       "[Entity.script] unknown script: 'Latin', expected 4 letters such as 'Arab', or nil\n"},
      {"return select(2, pcall(function() e.script = '' end))",
       "[Entity.script] unknown script: '', expected 4 letters such as 'Arab', or nil\n"},
      // A change that fails leaves the text, its size and its style as they were.
      {"e.text = 'a b' e.wrap = 30 local w, h = e.width, e.height "
       "pcall(function() e.wrap = -5 end) return e.wrap, e.width == w, e.height == h",
       "30\ttrue\ttrue\n"},
      {"e.font_size = 1024 e.text = 'W\\nW\\nW\\nW\\nW\\nW' local h = e.height "
       "local ok, m = pcall(function() e.line_spacing = 2 end) "
       "return e.line_spacing, e.height == h, m",
       "1.0\ttrue\t[TTF_SizeUTF8] text larger than the renderer's textures: "},
      {"return (select(2, pcall(function() TextAlign.left = 2 end)):match('cannot.*'))",
       "cannot modify the elements of an enumeration table\n"},
  };
  for (const auto& [statement, expected] : cases) {
    const std::string shown = last_line(statement);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(shown.rfind(expected, 0), 0u) << statement << "\n" << shown;
  }
}
