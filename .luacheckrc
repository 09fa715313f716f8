-- luacheck over every Lua file of the repository (.ci/run): game scripts, the language-server
-- definitions, test fixtures and benchmarks.
-- The game scripts are checked as games are, with the configuration the package installs for
-- them (docs/luacheckrc): the same globals, and the same allowances.
local game = {}
local chunk = assert(loadfile("docs/luacheckrc", "t", game))
-- luacheck may run on Lua 5.1, whose loadfile takes no environment.
if setfenv then setfenv(chunk, game) end
chunk()
std = game.std
globals = game.globals
read_globals = game.read_globals
ignore = game.ignore
local api = {}
for _, list in ipairs({ game.globals, game.read_globals }) do
  for _, name in ipairs(list) do api[#api + 1] = name end
end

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
-- The world scene (world.lua) on lunette and on LÖVE.
files["bench/sprites/world.lua"] = {
  globals = { "WORLD_COLUMNS", "WORLD_STEP", "WORLD_WIDTH", "world_place", "world_camera" },
}
files["bench/sprites/engine-world.lua"] = {
  read_globals = { "N", "engine", "IMAGE", "WORLD_COLUMNS", "WORLD_STEP", "world_place",
    "world_camera" },
}
files["bench/sprites/love"].read_globals = { "WORLD_COLUMNS", "WORLD_STEP", "world_place",
  "world_camera" }

-- The motion benchmark: common.lua gives both sides their numbers and clocks.
files["bench/motion"] = {
  globals = { "mover_place", "emitter_place", "thread_cpu_ns", "result", "EMITTERS",
    "PER_EMITTER", "LIFE" },
}
files["bench/motion/love"] = { std = "luajit", globals = { "love" } }
files["bench/overlap/love"] = { std = "luajit", globals = { "love" } }
-- The physics benchmark's LÖVE side too.
files["bench/physics/love"] = { std = "luajit", globals = { "love" } }

-- End-to-end fixtures that are odd on purpose.
exclude_files = { "tests/e2e/cases/syntax_error/sandbox/scripts/main.lua" }
-- Two unused locals place the error on the third line.
files["tests/e2e/cases/error_position"] = { ignore = { "211" } }
-- A long chunk name, made of one long comment line.
files["tests/e2e/cases/long_chunkname"] = { max_comment_line_length = false }
