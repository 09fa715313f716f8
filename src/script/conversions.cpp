/*
 * Turns the Lua value at a stack index into what an engine call takes, leaving the stack's height
 * as it was. to_int lets Lua convert what it can exactly, rounds the rest and wraps it with low32;
 * to_uchar and to_uint reinterpret its result. Keys and buttons go through to_code, which never
 * rounds: 2.5 gives 0 there but 3 from to_int.
 */
#include "script/conversions.hpp"

#include <cmath>

namespace script {
namespace {
int32_t low32(lua_Integer integer) {
  return static_cast<int32_t>(static_cast<uint32_t>(integer));
}

int32_t low32(lua_Number number) {
  if (!std::isfinite(number)) {
    return 0;
  }
  double wrapped = std::fmod(std::round(number), 4294967296.0);
  // fmod keeps the sign of its operand, and a negative double has no defined conversion to
  // unsigned, hence the shift: -2.5 rounds to -3, becomes 4294967293 and reads back as -3.
  if (wrapped < 0) {
    wrapped += 4294967296.0;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

// The low 32 bits of what converts to an integer exactly, else 0.
int32_t to_code(lua_State* state, int index) {
  int isinteger = 0;
  const lua_Integer code = lua_tointegerx(state, index, &isinteger);
  return isinteger != 0 ? low32(code) : 0;
}
} // namespace

int32_t to_int(lua_State* state, int index) {
  // Integers, and whatever converts to one exactly, take the quick way.
  int exact = 0;
  const lua_Integer integer = lua_tointegerx(state, index, &exact);
  if (exact != 0) {
    return low32(integer);
  }
  switch (lua_type(state, index)) {
  case LUA_TNUMBER:
    return low32(lua_tonumber(state, index));
  case LUA_TSTRING: {
    // A numeric string converts as the number it reads as.
    if (lua_stringtonumber(state, lua_tostring(state, index)) == 0) {
      return 0;
    }
    // Strings such as "2.5" get here. Only a successful parse pushes a number, so only this path
    // pops.
    const int32_t result =
        lua_isinteger(state, -1) ? low32(lua_tointeger(state, -1)) : low32(lua_tonumber(state, -1));
    lua_pop(state, 1);
    return result;
  }
  default:
    return 0;
  }
}

unsigned char to_uchar(lua_State* state, int index) {
  // Wraps rather than clamps: 256 gives 0 and -1 gives 255.
  return static_cast<unsigned char>(static_cast<uint32_t>(to_int(state, index)) & 0xFFu);
}

unsigned int to_uint(lua_State* state, int index) {
  return static_cast<uint32_t>(to_int(state, index));
}

double to_double(lua_State* state, int index) {
  int isnumber = 0;
  const lua_Number number = lua_tonumberx(state, index, &isnumber);
  return isnumber != 0 ? number : 0.0;
}

bool to_bool(lua_State* state, int index) {
  return lua_toboolean(state, index) != 0;
}

std::string to_string(lua_State* state, int index) {
  const int type = lua_type(state, index);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) {
    return {};
  }
  // Converting a copy keeps a number argument a number.
  lua_pushvalue(state, index);
  size_t length = 0;
  const char* text = lua_tolstring(state, -1, &length);
  // The length keeps embedded zero bytes; the copy comes before the pop, after which Lua may free
  // the text.
  std::string result(text, length);
  lua_pop(state, 1);
  return result;
}

keyevent to_key(lua_State* state, int index) {
  return static_cast<keyevent>(to_code(state, index));
}

mousebutton to_button(lua_State* state, int index) {
  return static_cast<mousebutton>(to_code(state, index));
}

double to_volume(lua_State* state, int index) {
  // false counts as a value, so it gives 0.0, not 1.0.
  return lua_isnoneornil(state, index) ? 1.0 : to_double(state, index);
}

} // namespace script
