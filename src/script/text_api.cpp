// Beyond the core API: the enumerations of text layout. The fields are in text_api.hpp.
#include "graphics/textstyle.hpp"
#include "script/api.hpp"

#include <utility>

namespace script {
// The setters in text_api.hpp accept 0 up to a written count, 4 alignments and 3 directions, and
// cast the number straight to the enumeration. A value added here is refused there until that
// count grows with it, so 4 fails as an alignment today.
void register_text_enumerations(lua_State* state) {
  constexpr std::pair<const char*, int> aligns[] = {
      {"left", static_cast<int>(textstyle::alignment::left)},
      {"center", static_cast<int>(textstyle::alignment::center)},
      {"right", static_cast<int>(textstyle::alignment::right)},
      {"justify", static_cast<int>(textstyle::alignment::justify)}};
  define_enumeration(state, "TextAlign", aligns);
  constexpr std::pair<const char*, int> directions[] = {
      {"auto", static_cast<int>(textstyle::direction::automatic)},
      {"ltr", static_cast<int>(textstyle::direction::ltr)},
      {"rtl", static_cast<int>(textstyle::direction::rtl)}};
  define_enumeration(state, "TextDirection", directions);
}
} // namespace script
