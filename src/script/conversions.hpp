// conversions: Lua values to the engine's parameter types, as the API reference's "Conversions"
// states them. They never check types: a value that does not fit converts to 0, false or the
// empty string.
#pragma once

#include "input/keyevent.hpp"
#include "input/mousebutton.hpp"

#include <cstdint>
#include <lua.h>
#include <string>

namespace script {

// An integer's low 32 bits; a float rounded half away from zero first; a numeric string as its
// number; anything else 0.
int32_t to_int(lua_State* state, int index);
// As to_int, then the low 8 bits.
unsigned char to_uchar(lua_State* state, int index);
// As to_int, the 32 bits read as unsigned.
unsigned int to_uint(lua_State* state, int index);
// The number, a numeric string's number, anything else 0.
double to_double(lua_State* state, int index);
// Lua truth.
bool to_bool(lua_State* state, int index);
// A string byte for byte, a number as its Lua text, anything else empty.
std::string to_string(lua_State* state, int index);
// Integers, floats with an exact integer value and integer strings; anything else is no key.
keyevent to_key(lua_State* state, int index);
// As to_key: integers, floats with an exact integer value and integer strings; else no button.
mousebutton to_button(lua_State* state, int index);
// A volume: no value or nil is 1, anything else converts as to_double (the mixer keeps it to 0
// to 1).
double to_volume(lua_State* state, int index);

} // namespace script
