-- luacheck over every Lua file of the repository (.ci/run): game scripts, the language-server
-- definitions, test fixtures and benchmarks.
std = "lua54"

local api = { "Flip", "KeyEvent", "Point", "EngineFactory", "Engine", "Entity", "sleep", "Key",
  "MouseButton" }

-- The globals lunette registers before it runs a game's scripts.
read_globals = api
-- An update callback receives its entity whether it uses it or not.
ignore = { "212/self" }

-- The definitions declare the API for the language server: empty stubs, long annotations.
files["docs/lunette.lua"] = {
  globals = api,
  unused_args = false,
  max_comment_line_length = false,
}

-- mover.lua gives every sprite benchmark place() and mover(); the programs set N, engine, IMAGE.
files["bench/sprites"] = {
  globals = { "place", "mover" },
  read_globals = { "N", "engine", "IMAGE" },
}
-- The same scene on LÖVE, which runs LuaJIT.
files["bench/sprites/love"] = { std = "luajit", globals = { "love" } }

-- End-to-end fixtures that are odd on purpose.
exclude_files = { "tests/e2e/cases/syntax_error/sandbox/scripts/main.lua" }
-- Two unused locals place the error on the third line.
files["tests/e2e/cases/error_position"] = { ignore = { "211" } }
-- A long chunk name, made of one long comment line.
files["tests/e2e/cases/long_chunkname"] = { max_comment_line_length = false }
