// docs/lunette.lua, the definition file for the Lua language server, and docs/api.md must name
// exactly what the script API registers. Both sides are listed in one line format:
//   "sleep function", "Flip enum", "Flip.none = 0", "Entity class", "Entity.x field",
//   "Entity.play function"
// The engine's side comes from a live interpreter after script::register_api; the file's
// side from running the file in an empty environment and reading its annotations.
#include "host.hpp"
#include "script/api.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace {
using listing = std::set<std::string>;

const std::string docs = LUNETTE_DOCS;

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot open " << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

listing lines(const std::string& text) {
  listing result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty()) {
      result.insert(line);
    }
  }
  return result;
}

// Runs `code` with the value on top of the stack, which it takes, and gives the string it returns.
std::string run(lua_State* state, const char* code) {
  if (luaL_loadstring(state, code) != LUA_OK) {
    ADD_FAILURE() << lua_tostring(state, -1);
    lua_pop(state, 2);
    return {};
  }
  lua_insert(state, -2);
  if (lua_pcall(state, 1, 1, 0) != LUA_OK || lua_type(state, -1) != LUA_TSTRING) {
    ADD_FAILURE() << luaL_tolstring(state, -1, nullptr);
    lua_pop(state, 2);
    return {};
  }
  std::string result = lua_tostring(state, -1);
  lua_pop(state, 1);
  return result;
}

// Lists the globals that register_api added to `before`'s set of names. A class is a global
// table whose name is also the name of a metatable in the registry; its class table holds its
// member functions. Fields are answered by each class's __index and come from script::fields().
constexpr const char* list_engine = R"lua(
local before = ...
local registry = debug.getregistry()
local out = {}
for name, value in next, _G do
  if not before[name] then
    local metatable = type(name) == "string" and registry[name]
    if type(value) == "function" then
      out[#out + 1] = name .. " function"
    elseif type(value) == "table" and type(metatable) == "table"
        and rawget(metatable, "__name") == name then
      out[#out + 1] = name .. " class"
      for key, member in next, value do
        out[#out + 1] = name .. "." .. tostring(key) .. " " .. type(member)
      end
    elseif type(value) == "table" then
      out[#out + 1] = name .. " enum"
      for key, item in pairs(value) do
        out[#out + 1] = name .. "." .. key .. " = " .. tostring(item)
      end
    else
      out[#out + 1] = name .. " " .. type(value)
    end
  end
end
return table.concat(out, "\n")
)lua";

// Runs the definition file in an empty environment, so that it can reach nothing, and lists the
// tables and functions it defines together with the fields its ---@class blocks declare.
constexpr const char* list_definitions = R"lua(
local text = ...
if not text:match("^%-%-%-@meta") then error("the file does not start with ---@meta", 0) end
local env = {}
local chunk, problem = load(text, "=lunette.lua", "t", env)
if not chunk then error(problem, 0) end
chunk()

local kinds, fields, current = {}, {}, nil
for line in (text .. "\n"):gmatch("(.-)\r?\n") do
  local class = line:match("^%-%-%-@class%s+([%w_]+)")
  local enum = line:match("^%-%-%-@enum%s+([%w_]+)")
  local field = line:match("^%-%-%-@field%s+([%w_]+)")
  if class or enum then
    local name = class or enum
    if kinds[name] then error(name .. " is declared twice", 0) end
    kinds[name] = class and "class" or "enum"
    fields[name] = {}
    current = class
  elseif field then
    if not current then error("a ---@field outside a ---@class block: " .. line, 0) end
    fields[current][#fields[current] + 1] = field
  elseif not line:match("^%-%-%-") then
    current = nil
  end
end

local out = {}
for name, kind in pairs(kinds) do
  if type(env[name]) ~= "table" then
    error("---@" .. kind .. " " .. name .. " has no global table " .. name, 0)
  end
end
for name, value in pairs(env) do
  if type(value) == "function" then
    out[#out + 1] = name .. " function"
  elseif type(value) == "table" and kinds[name] then
    out[#out + 1] = name .. " " .. kinds[name]
    for key, item in pairs(value) do
      if kinds[name] == "enum" then
        out[#out + 1] = name .. "." .. key .. " = " .. tostring(item)
      elseif type(item) == "function" then
        out[#out + 1] = name .. "." .. key .. " function"
      else
        error(name .. "." .. key .. " is a " .. type(item) .. ", not a function", 0)
      end
    end
    for _, field in ipairs(fields[name]) do
      out[#out + 1] = name .. "." .. field .. " field"
    end
  else
    error("the global " .. name .. " is a " .. type(value) .. " without ---@class or ---@enum", 0)
  end
end
return table.concat(out, "\n")
)lua";

listing engine_names() {
  script::context api;
  interpreter lua;
  // The names before, kept aside while register_api runs on an empty stack.
  EXPECT_EQ(luaL_dostring(lua, "local names = {} for k in next, _G do names[k] = true end "
                               "return names"),
            LUA_OK);
  const int before = luaL_ref(lua, LUA_REGISTRYINDEX);
  script::register_api(lua, api);
  lua_rawgeti(lua, LUA_REGISTRYINDEX, before);
  listing names = lines(run(lua, list_engine));
  for (const auto& [cls, name] : script::fields()) {
    names.insert(std::string(cls) + "." + std::string(name) + " field");
  }
  return names;
}

listing definition_names() {
  interpreter lua;
  const std::string text = slurp(docs + "/lunette.lua");
  lua_pushlstring(lua, text.data(), text.size());
  return lines(run(lua, list_definitions));
}

std::string join(const listing& names) {
  std::string text;
  for (const auto& name : names) {
    text += "\n  " + name;
  }
  return text;
}

listing minus(const listing& a, const listing& b) {
  listing result;
  for (const auto& name : a) {
    if (!b.contains(name)) {
      result.insert(name);
    }
  }
  return result;
}

bool identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// `word` standing on its own: no identifier character right before or after it.
bool mentions(const std::string& text, const std::string& word) {
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !identifier_char(text[at - 1])) &&
        (end == text.size() || !identifier_char(text[end]))) {
      return true;
    }
  }
  return false;
}
} // namespace

TEST(definitions, file_names_exactly_what_the_engine_registers) {
  const listing engine = engine_names();
  const listing file = definition_names();
  EXPECT_TRUE(minus(engine, file).empty())
      << "registered but missing from docs/lunette.lua:" << join(minus(engine, file));
  EXPECT_TRUE(minus(file, engine).empty())
      << "in docs/lunette.lua but not registered:" << join(minus(file, engine));
}

TEST(definitions, reference_mentions_every_name) {
  const std::string text = slurp(docs + "/api.md");
  listing missing;
  for (const auto& line : engine_names()) {
    const std::string name = line.substr(0, line.find(' '));
    const size_t dot = name.find('.');
    if (dot == std::string::npos) {
      if (!mentions(text, name)) {
        missing.insert(name);
      }
    } else {
      const std::string method = name.substr(0, dot) + ":" + name.substr(dot + 1);
      // An entry whose name is no Lua identifier, such as Key["1"], is written with brackets.
      const std::string bracketed = name.substr(0, dot) + "[\"" + name.substr(dot + 1) + "\"]";
      if (!mentions(text, name) && !mentions(text, method) &&
          text.find("`" + bracketed + "`") == std::string::npos) {
        missing.insert(name);
      }
    }
  }
  EXPECT_TRUE(missing.empty()) << "not mentioned in docs/api.md:" << join(missing);
}

// What the core API registers; everything else is lunette's own and must say so where the
// reference describes it.
const listing core = {
    "Flip",
    "KeyEvent",
    "Point",
    "EngineFactory",
    "Engine",
    "Entity",
    "sleep",
    "Point.new",
    "Point.x",
    "Point.y",
    "EngineFactory.new",
    "EngineFactory.set_title",
    "EngineFactory.set_width",
    "EngineFactory.set_height",
    "EngineFactory.set_fullscreen",
    "EngineFactory.create",
    "Engine.run",
    "Engine.spawn",
    "Engine.destroy",
    "Engine.is_keydown",
    "Engine.prefetch",
    "Entity.x",
    "Entity.y",
    "Entity.width",
    "Entity.height",
    "Entity.angle",
    "Entity.alpha",
    "Entity.pixmap",
    "Entity.play",
    "Entity.on_update",
};

// Whether the text says "beyond the core API", at the start of a sentence or not.
bool mentions_beyond(const std::string& text) {
  return text.find("beyond the core API") != std::string::npos ||
         text.find("Beyond the core API") != std::string::npos;
}

TEST(definitions, reference_marks_what_is_beyond_the_core_api) {
  const std::string text = slurp(docs + "/api.md");
  listing unmarked;
  for (const auto& line : engine_names()) {
    const std::string name = line.substr(0, line.find(' '));
    const size_t dot = name.find('.');
    if (core.contains(name) || dot == std::string::npos || line.find(" = ") != std::string::npos) {
      continue;
    }
    // The section that describes it: from the heading that names it to the next heading, with
    // the heading of the chapter it sits in.
    const std::string method = "`" + name.substr(0, dot) + ":" + name.substr(dot + 1);
    const std::string field = "`" + name + "`";
    size_t at = std::string::npos;
    for (size_t h = text.find("\n### "); h != std::string::npos; h = text.find("\n### ", h + 1)) {
      const std::string heading = text.substr(h, text.find('\n', h + 1) - h);
      if (heading.find(method) != std::string::npos || heading.find(field) != std::string::npos) {
        at = h;
        break;
      }
    }
    if (at == std::string::npos) {
      unmarked.insert(name + " (no ### heading names it)");
      continue;
    }
    const size_t chapter = text.rfind("\n## ", at);
    const size_t end = text.find("\n### ", at + 1);
    if (!mentions_beyond(text.substr(chapter, text.find('\n', chapter + 1) - chapter)) &&
        !mentions_beyond(text.substr(at, end - at))) {
      unmarked.insert(name);
    }
  }
  EXPECT_TRUE(unmarked.empty()) << "in docs/api.md without \"beyond the core API\" in their "
                                   "section or its chapter's heading:"
                                << join(unmarked);
}
