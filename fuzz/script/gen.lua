-- Writes a random, plausible lunette game script for a seed to standard output:
--   lua5.4 gen.lua SEED [tame]
-- The same seed always gives the same script (the generator has its own random numbers, so it
-- does not depend on the interpreter's). Every risky statement runs under pcall, so one script
-- reaches many cases; a guard entity spawned first ends every engine:run() after a few frames.
-- "tame" leaves out the metatables reached by hand, to look past the faults they find at once.

local seed = math.tointeger(tonumber(arg and arg[1] or ""))
local tame = arg[2] == "tame"
if not seed then
  io.stderr:write("usage: lua5.4 gen.lua SEED [tame]\n")
  os.exit(2)
end

-- splitmix64: Lua integers wrap at 64 bits, which is what it needs.
local state = seed
local function next_u64()
  state = state + 0x9E3779B97F4A7C15
  local z = state
  z = (z ~ (z >> 30)) * 0xBF58476D1CE4E5B9
  z = (z ~ (z >> 27)) * 0x94D049BB133111EB
  return z ~ (z >> 31)
end

-- 1..n
local function rand(n)
  return (next_u64() >> 1) % n + 1
end
local function pick(list)
  return list[rand(#list)]
end
local function chance(percent)
  return rand(100) <= percent
end

local NE, NP, NT, NM = 4, 3, 4, 4 -- slots of entities, points, misc values, metatables

local names = {
  '"images/corners.avif"', '"images/pixel.avif"', '"images/sequence.avif"', '"/images/pixel.avif"',
  '"images/corrupt.avif"', '"images/truncated.avif"', '"images/random.avif"', '"images"', '""',
  '"sounds/tone.ogg"', '"sounds/mono22k.ogg"', '"sounds/chained.ogg"', '"sounds/damaged.ogg"',
  '"sounds/silence.ogg"', '"sounds/not_vorbis.ogg"', '"sounds"', '"../x.avif"', '"./images/pixel.avif"',
  '"images\\\\pixel.avif"', '"nope.avif"', '"nope.ogg"', '"x.avif.ogg"', '"scripts/main.lua"', "7",
}
-- Beyond the core API: PNG images, whole, damaged and claiming too much.
for _, name in ipairs({ '"images/corners.png"', '"images/grey_alpha.png"', '"images/truncated.png"',
  '"images/oversized.png"', '"images/CORNERS.PNG"', '"nope.png"' }) do
  table.insert(names, name)
end

local literals = {
  "nil", "true", "false", "0", "1", "-1", "7", "0.5", "2.5", "-2.5", "127.5", "255", "256", "300",
  "1e308", "-1e308", "math.huge", "-math.huge", "0/0", "-(0/0)", "math.maxinteger",
  "math.mininteger", "2^31", "2^32 + 1", "2^53", "2^63", "-2^63", "4294967297", "2147483648",
  '"7"', '" 1.5 "', '"0x10"', '"abc"', '""', '"\\0"', '"119"', '"119.0"', '"1e999"', '"nan"',
  'string.rep("x", 300)', "119", "119.0", "119.5", "32", "1073741903",
}

local classes = { "Entity", "Engine", "Point", "EngineFactory", "KeyEvent", "Flip", "Key", "MouseButton",
  "Input", "GamepadButton", "GamepadAxis", "World", "Body", "Joint", "BodyType",
  -- The camera, the logical size and the window.
  "Camera", "Filter" }

local function slot(kind, n)
  return string.format("%s[%d]", kind, rand(n))
end

-- Values that API calls receive as receivers or arguments.
local function object()
  return pick({
    slot("E", NE), slot("E", NE), slot("E", NE), slot("P", NP), slot("P", NP), "F", "F", "engine",
    "engine", slot("T", NT), pick(classes), "io.stdout", "coroutine.running()", "C",
  })
end

local value
local function table_value()
  return pick({
    "{}", "{ 1, 2, 3 }", "{ x = 1, y = 2 }",
    "setmetatable({}, { __index = function() error(\"index\") end })",
    "setmetatable({}, { __call = function(_, ...) return ... end })",
    "setmetatable({}, { __tostring = function() error(\"tostring\") end })",
    "setmetatable({}, { __eq = function() return true end })",
    "setmetatable({}, { __gc = function() collectgarbage(\"step\") end })",
    "setmetatable({}, { __name = \"entity\" })",
  })
end
local function function_value()
  return pick({
    "function() end", "function(...) return ... end", "function() error(\"fn\") end",
    "function() error({}) end", "print", "error", "collectgarbage", "coroutine.yield",
    "coroutine.wrap(function() end)", "tostring", "getmetatable",
  })
end

function value(depth)
  depth = depth or 0
  local r = rand(100)
  if r <= 35 then
    return pick(literals)
  elseif r <= 50 then
    return pick(names)
  elseif r <= 75 then
    return object()
  elseif r <= 83 then
    return table_value()
  elseif r <= 90 then
    return function_value()
  elseif r <= 95 and not tame then
    return slot("M", NM)
  elseif depth < 2 then
    return string.format("{ %s, %s }", value(depth + 1), value(depth + 1))
  end
  return pick(literals)
end

local function key()
  return pick({
    "KeyEvent.w", "KeyEvent.space", "KeyEvent.q", "113", "27", "1073741906", "119.0", "119.5",
    '"119"', '"w"', "nil", "-1", "2^32 + 119", "0/0", "math.huge", value(),
    "Key.left", 'Key["return"]', "Key.lshift", "Key.f12", "Key.kp_0", "Key.nope", "Key.q",
  })
end

local function button()
  return pick({
    "MouseButton.left", "MouseButton.x2", "MouseButton.nope", "0", "1", "5", "6", "255", "256",
    "-1", "2^32 + 1", "1.0", "1.5", '"3"', "nil", "math.mininteger", value(),
  })
end

local fields = { "x", "y", "angle", "alpha", "pixmap", "width", "height", "z", "play", "on_update",
  "run", "spawn", "new", "", "mix", "play_music", "stop_music", "set_music_volume",
  -- Beyond the core API: drawing.
  "text", "font", "font_size", "red", "green", "blue", "scale", "layer", "set_source",
  "clear_source", "set_rect",
  -- Beyond the core API: shapes.
  "set_circle", "set_line",
  -- The camera.
  "zoom", "set_fixed", "to_world", "to_window",
  -- Beyond the core API: overlap queries.
  "set_hit_group", "hit_group", "set_hit_circle", "hit_circle", "overlaps", "query_point",
  "query_rect", "query_segment", "query_entity", "query_pairs",
  -- Beyond the core API: text layout.
  "wrap", "align", "line_spacing", "direction", "script" }
table.insert(fields, "data") -- beyond the core API
if not tame then
  table.insert(fields, "__gc")
  table.insert(fields, "__index")
end
local methods = {
  Entity = { "play", "on_update", "mix", "set_source", "clear_source", "set_rect", "set_circle",
    "set_line", "set_hit_group", "hit_group", "set_hit_circle", "hit_circle", "overlaps" },
  Engine = { "run", "spawn", "destroy", "is_keydown", "prefetch", "delta", "elapsed",
    "is_keypressed", "is_keyreleased", "mouse_position", "is_mousedown", "is_mousepressed",
    "is_mousereleased", "mouse_wheel", "quit", "play_music", "stop_music", "set_music_volume",
    -- Every input as it happens, typed text, the pointer and gamepads.
    "on_input", "push_input", "start_text_input", "stop_text_input", "is_text_input",
    "set_pointer_visible", "is_pointer_visible", "set_relative_pointer", "is_relative_pointer",
    "set_pointer_grab", "is_pointer_grabbed", "gamepads", "gamepad_name", "is_gamepad_down",
    "is_gamepad_pressed", "is_gamepad_released", "gamepad_axis", "set_gamepad_deadzone",
    "gamepad_deadzone", "gamepad_rumble", "attach_virtual_gamepad", "set_virtual_gamepad_button",
    "set_virtual_gamepad_axis", "detach_virtual_gamepad", "virtual_gamepad_rumble",
    -- The camera, the logical size and the window while running.
    "camera", "set_logical_size", "logical_size", "set_integer_scale", "is_integer_scale",
    "set_filter", "filter", "window_size", "set_window_size", "set_fullscreen", "is_fullscreen",
    "set_title", "title",
    -- Overlap queries.
    "query_point", "query_rect", "query_segment", "query_entity", "query_pairs" },
  EngineFactory = { "set_title", "set_width", "set_height", "set_fullscreen", "create",
    "set_resizable" },
  Camera = { "set_fixed", "is_fixed", "to_world", "to_window" },
  Point = { "new" },
}
-- Beyond the core API: native motion and particles.
for _, m in ipairs({ "set_velocity", "velocity", "set_acceleration", "acceleration", "set_rate",
  "rate", "set_lifetime", "lifetime", "tween", "stop_tween", "is_tweening", "follow", "stop_motion",
  "set_emitter", "clear_emitter", "burst", "set_emission_rate", "particle_count" }) do
  table.insert(methods.Entity, m)
end
table.insert(classes, "Property")
table.insert(classes, "Ease")

-- Rates, times and counts for motion, in and out of their bounds.
local function motion_number()
  return pick({ "0", "1", "-1", "60", "0.5", "1e9", "-1e9", "1e10", "1e7", "1e6", "2^53",
    "math.huge", "-math.huge", "0/0", "nil", '"30"', '"fast"', "{}", "1e-300", "3600", "3601" })
end

local function motion_property()
  return pick({ "Property.x", "Property.y", "Property.angle", "Property.alpha", "Property.scale",
    "Property.red", "Property.green", "Property.blue", "0", "9", "-1", "nil", '"1"', "1.5",
    "math.maxinteger" })
end

-- An emitter's settings: mostly sound, some keys hostile or unknown.
local function emitter_settings()
  local keys = {}
  local function range()
    return chance(50) and motion_number()
      or string.format("{ %s, %s }", motion_number(), motion_number())
  end
  local choices = {
    function() return "image = " .. pick(names) end,
    function() return "width = " .. motion_number() end,
    function() return "height = " .. motion_number() end,
    function() return "rate = " .. pick({ "100", "1000", "1e7", "1e8", "math.huge", "0/0", "-1" }) end,
    function() return "max = " .. pick({ "10", "1000", "1e6", "1e7", "0", "-5", "0/0", "2^40" }) end,
    function() return "life = " .. range() end,
    function() return "speed = " .. range() end,
    function() return "angle = " .. range() end,
    function() return "spin = " .. range() end,
    function() return "direction = " .. motion_number() end,
    function() return "spread = " .. motion_number() end,
    function() return "acceleration = " .. range() end,
    function() return "colours = " .. pick({ "{}", "{ { 255, 0, 0 } }", "{ 1, 2 }",
      "{ { 255, 255, 255, 255 }, { 0, 0, 0, 0 } }", "{ {}, {}, {}, {}, {}, {}, {}, {}, {} }",
      "{ { 0/0 } }", "{ { 300 } }", value() }) end,
    function() return "sizes = " .. pick({ "{}", "{ 1, 2, 0.5 }", "{ 65 }", "{ 0/0 }", "{ \"x\" }",
      value() }) end,
    function() return pick({ "colors = {}", "[1] = 2", "[true] = 1", "image = " .. value() }) end,
  }
  for _ = 1, rand(6) - 1 do
    keys[#keys + 1] = pick(choices)()
  end
  if chance(10) then
    return value()
  end
  return "{ " .. table.concat(keys, ", ") .. " }"
end

local metamethods = { "__gc", "__index", "__newindex", "__eq", "__tostring", "__close", "__pairs",
  "__call", "__len", "__lt", "__le", "__concat", "__name", "__metatable", "__type" }

local function small_ms()
  return pick({ "0", "1", "1.4", '"2"', "nil", "true", "0.49", "-0.4", "{}" })
end

-- Volumes for the mixed sounds and the music, in and out of 0 to 1.
local function volume()
  return pick({ "0", "1", "0.5", "-1", "2", "0/0", "math.huge", "-math.huge", "nil", '"0.3"',
    '"loud"', "{}", "true", "1e-300" })
end

local function prefetch_list()
  local items = {}
  for _ = 1, rand(4) - 1 do
    items[#items + 1] = chance(70) and pick(names) or value()
  end
  if chance(20) then
    return string.format("setmetatable({ %s }, { __pairs = function() error(\"pairs\") end })",
      table.concat(items, ", "))
  end
  return "{ " .. table.concat(items, ", ") .. " }"
end

-- Each statement generator returns Lua source text. `ctx` tells whether the statement runs
-- inside an update callback (ctx.cb), with `self` in reach, and how deep the nesting is.
local statement

local function receiver(ctx)
  if ctx.cb and chance(40) then
    return "self"
  end
  return object()
end

local function call_member(ctx)
  local cls = pick({ "Entity", "Entity", "Engine", "Engine", "EngineFactory", "Point", "Camera" })
  local member = pick(methods[cls])
  local recv = receiver(ctx)
  local args = {}
  for _ = 1, rand(3) - 1 do
    args[#args + 1] = value()
  end
  if member == "destroy" and chance(60) then
    args = { chance(50) and slot("E", NE) or (ctx.cb and "self" or value()) }
  elseif member == "prefetch" and chance(70) then
    args = { prefetch_list() }
  elseif member == "is_keydown" or member == "is_keypressed" or member == "is_keyreleased" then
    args = { key() }
  elseif member:match("^is_mouse") then
    args = { button() }
  elseif (member == "play" or member == "mix" or member == "play_music") and chance(70) then
    args = { pick(names) }
    if member ~= "play" and chance(70) then
      args[2] = volume()
    end
  elseif member == "set_music_volume" and chance(70) then
    args = { volume() }
  elseif member == "create" then
    args = {}
  elseif (member == "set_velocity" or member == "set_acceleration") and chance(80) then
    args = { motion_number(), motion_number() }
  elseif (member == "set_rate" or member == "rate" or member == "stop_tween"
      or member == "is_tweening") and chance(80) then
    args = { motion_property(), motion_number() }
  elseif member == "tween" and chance(80) then
    args = { motion_property(), motion_number(), motion_number(),
      pick({ "Ease.linear", "Ease.out_bounce", "Ease.out_elastic", "Ease.in_back", "nil", "0",
        "15", "1.5" }) }
  elseif (member == "set_lifetime" or member == "burst" or member == "set_emission_rate")
      and chance(80) then
    args = { motion_number() }
  elseif member == "follow" and chance(80) then
    args = { chance(70) and slot("E", NE) or value(), motion_number(), motion_number() }
  elseif member == "set_emitter" and chance(90) then
    args = { emitter_settings() }
  end
  local a = table.concat(args, ", ")
  local form = rand(6)
  if form == 1 then
    return string.format("%s.%s(%s)", recv, member, a) -- field form
  elseif form == 2 then
    return string.format("%s.%s(%s%s)", cls, member, recv, a ~= "" and ", " .. a or "")
  elseif form == 3 then
    return string.format("local m = %s.%s; m(%s)", recv, member, a)
  end
  return string.format("%s:%s(%s)", recv, member, a)
end

local function index(recv, field)
  if field:match("^[%a_][%w_]*$") then
    return recv .. "." .. field
  end
  return string.format("%s[%q]", recv, field)
end

local function field_write(ctx)
  local field = chance(80) and pick({ "x", "y", "angle", "alpha", "pixmap" }) or pick(fields)
  local v = (field == "pixmap" and chance(70)) and pick(names) or value()
  if chance(15) then
    return string.format("rawset(%s, %q, %s)", receiver(ctx), field, v)
  end
  return string.format("%s = %s", index(receiver(ctx), field), v)
end

local function field_read(ctx)
  local field = pick(fields)
  if chance(10) then
    return string.format("local _ = %s[%s]", receiver(ctx), value())
  end
  return string.format("local _ = %s[%q]", receiver(ctx), field)
end

local function make_point()
  local i = rand(NP)
  local r = rand(5)
  if r == 1 then
    return string.format("P[%d] = Point:new(%s, %s)", i, value(), value())
  elseif r == 2 then
    return string.format("P[%d] = Point.new(%s)", i, value())
  elseif r == 3 then
    return string.format("P[%d] = Point.new(%s, %s, %s)", i, value(), value(), value())
  end
  return string.format("P[%d] = Point.new(%s, %s)", i, value(), value())
end

local function factory_stmt()
  local setter = pick({ "set_title", "set_width", "set_height", "set_fullscreen" })
  local r = rand(8)
  if r == 1 then
    return string.format("F = EngineFactory.new(%s)", chance(70) and "" or value())
  elseif r == 2 then
    return "F = EngineFactory:new()"
  elseif r == 3 then
    -- A second engine: SDL's dummy audio refuses a second device, which must be an error.
    return string.format("T[%d] = EngineFactory.new():set_width(%s):set_height(%s):create()",
      rand(NT), pick({ "16", "0", "-1", "1", "65536", "math.maxinteger" }),
      pick({ "16", "0", "-5", "1", "65536", "2^31 - 1" }))
  end
  return string.format("F:%s(%s):%s(%s)", setter, value(), pick(methods.EngineFactory), value())
end

local function spawn_stmt()
  local i = rand(NE)
  if chance(70) then
    return string.format("E[%d] = engine:spawn()", i)
  end
  return string.format("E[%d] = engine:spawn(); E[%d].pixmap = %s", i, i, pick(names))
end

local function metatable_stmt(ctx)
  local m = rand(NM)
  local r = rand(12)
  if r <= 2 then
    return string.format("M[%d] = getmetatable(%s)", m, receiver(ctx))
  elseif r == 3 then
    return string.format("M[%d] = debug.getmetatable(%s)", m, receiver(ctx))
  elseif r == 4 then
    -- Every function of the metatable on a value that is not its own.
    return string.format(
      "for _, f in pairs(M[%d]) do if type(f) == \"function\" then pcall(f, %s, %s, %s) end end",
      m, value(), value(), value())
  elseif r == 5 then
    local target = chance(50) and value() or pick({ "0", "1.5", '"s"', "true", "print" })
    return string.format("debug.setmetatable(%s, M[%d])", target, m)
  elseif r == 6 then
    return string.format("T[%d] = setmetatable({}, M[%d])", rand(NT), m)
  elseif r == 7 then
    return string.format("M[%d].__gc(%s)", m, chance(60) and receiver(ctx) or value())
  elseif r == 8 then
    return string.format("M[%d].__gc(%s); M[%d].__gc(%s)", m, receiver(ctx), m, receiver(ctx))
  elseif r == 9 then
    return string.format("local _ = M[%d].__index(%s, %q)", m, value(), pick(fields))
  elseif r == 10 then
    return string.format("M[%d].__newindex(%s, %q, %s)", m, value(), pick(fields), value())
  elseif r == 11 then
    return string.format("local _ = M[%d].%s(%s, %s)", m, pick(metamethods), value(), value())
  end
  -- Give the numbers, strings, booleans or nil a class's metatable, use them, then undo it.
  local base = pick({ "0", '""', "true", "nil", "print" })
  return string.format(
    "debug.setmetatable(%s, M[%d]); pcall(function() local _ = (%s).x end); "
      .. "pcall(function() (%s).x = 1 end); pcall(function() engine:destroy(%s) end); "
      .. "pcall(function() (%s):play(\"sounds/tone.ogg\") end); debug.setmetatable(%s, nil)",
    base, m, base, base, base, base, base)
end

local function release_stmt(ctx)
  -- An object released by hand and then used again.
  local recv = receiver(ctx)
  local use = pick({
    recv .. ".x = 1", "local _ = " .. recv .. ".x", recv .. ":play(\"sounds/tone.ogg\")",
    recv .. ":on_update(nil)", "engine:destroy(" .. recv .. ")", recv .. ":spawn()",
    recv .. ":set_title(\"t\")", "local _ = " .. recv .. " == " .. object(), "tostring(" .. recv .. ")",
    recv .. ".pixmap = \"images/pixel.avif\"", recv .. ":create()", "collectgarbage()",
  })
  return string.format("getmetatable(%s).__gc(%s); pcall(function() %s end)", recv, recv, use)
end

local function midcall_stmt(ctx)
  -- A finalizer that releases an object by hand from a collector step that runs inside a member,
  -- while its conversion of a number to a string allocates; repeated, with the collector made
  -- eager, so that some step lands mid-call.
  -- Mostly objects whose handle is the last holder of what it holds: an entity off the engine's
  -- lists, a factory whose title is on the heap.
  local destroyed = "(function() local e = engine:spawn() engine:destroy(e) return e end)()"
  local factory = "EngineFactory.new():set_title(string.rep(\"t\", 40))"
  local victim = pick({
    destroyed, destroyed, destroyed, factory, factory, receiver(ctx), object(), "engine",
    "engine and engine:camera()",
  })
  local number = pick({ "1.5", "7", "2^53", "-0.0", "1e308", "0/0", "math.pi", "i + 0.5" })
  local use = string.format(pick({
    "v.pixmap = %s", "v.pixmap = %s", "v:play(%s)", "v:play(%s)", "v:set_title(%s)",
    "v:set_title(%s)", "v:prefetch({ %s, 7 })", "engine:destroy(v)", "v.x = %s", "v.alpha = %s",
    "v.angle = %s", "v:set_width(%s)", "v:is_keydown(%s)", "v:on_update(function() end)",
    "local _ = v.x", "local _ = v == %s", "v:spawn()",
    -- Beyond the core API: motion and particles.
    "v:set_emitter({ image = %s })", "v:set_velocity(%s, 1)", "v:tween(Property.x, %s, 1)",
    "v:burst(%s)", "v:follow(v, %s)",
    -- The camera and the logical size.
    "v.zoom = %s", "v:to_world(%s, 1)", "v:set_fixed(%s, true)", "v:set_logical_size(%s, 2)",
  }), number)
  return string.format("collectgarbage(\"incremental\", %d, %d); for i = 1, %d do "
    .. "local v = %s; setmetatable({}, { __gc = function() pcall(function() "
    .. "debug.getmetatable(v).__gc(v) end) end }); pcall(function() %s end) end; "
    .. "collectgarbage(\"incremental\", 200, 100)",
    pick({ 0, 10, 10, 50 }), pick({ 100, 1000, 1000 }), 50 + rand(250), victim, use)
end

local function enum_stmt()
  local enum = pick({ "KeyEvent", "Flip", "Key", "MouseButton", "Input", "GamepadButton",
    "GamepadAxis", "Property", "Ease", "Filter" })
  local r = rand(6)
  if r == 1 then
    return string.format("%s.%s = %s", enum, pick({ "w", "none", "q", "space", "left", "x2" }), value())
  elseif r == 2 then
    return string.format("rawset(%s, %q, %s)", enum, pick({ "w", "q" }), value())
  elseif r == 3 then
    return string.format("for k, v in pairs(%s) do local _ = k .. v end", enum)
  elseif r == 4 then
    return string.format("setmetatable(%s, nil)", enum)
  elseif r == 5 and not tame then
    return string.format("local mt = getmetatable(%s); if type(mt) == \"table\" then "
      .. "for _, f in pairs(mt) do if type(f) == \"function\" then pcall(f, %s, %s, %s) end end end",
      enum, value(), value(), value())
  end
  return string.format("local _ = %s[%s]", enum, value())
end

local function class_stmt()
  local cls = pick(classes)
  local r = rand(7)
  if r == 1 then
    return string.format("function %s:fz_move(d) self.x = self.x + (d or 1); return self end", cls)
  elseif r == 2 then
    return string.format("%s.fz_move(%s, %s)", object(), object(), value())
  elseif r == 3 then
    return string.format("%s:fz_move(%s)", object(), value())
  elseif r == 4 then
    return string.format("%s = %s", index(cls, pick(fields)), value())
  elseif r == 5 and methods[cls] and chance(30) then
    -- Replacing a method for the whole class; rare, so that most scripts keep their API.
    return string.format("%s.%s = %s", cls, pick(methods[cls]), function_value())
  elseif r == 6 then
    return string.format("for k in pairs(%s) do local _ = k end", chance(50) and cls or object())
  end
  return "local _ = " .. index(cls, pick(fields))
end

local function coroutine_stmt(ctx)
  local inner = {}
  for _ = 1, rand(4) do
    inner[#inner + 1] = statement({ cb = ctx.cb, depth = ctx.depth + 1, co = true })
    if chance(50) then
      inner[#inner + 1] = pick({ "coroutine.yield(" .. value() .. ")",
        "pcall(function() coroutine.yield(" .. object() .. ") end)",
        "pcall(coroutine.yield, " .. object() .. ")" })
    end
  end
  local body = table.concat(inner, "\n")
  local r = rand(4)
  if r == 1 then
    return string.format("local co = coroutine.wrap(function(self)\n%s\nend)\nco(%s); co(); co()",
      body, object())
  elseif r == 2 then
    return string.format("local co = coroutine.create(function(self)\n%s\nend)\n"
      .. "coroutine.resume(co, %s); coroutine.resume(co); coroutine.close(co)", body, object())
  elseif r == 3 then
    -- A coroutine left suspended: the collector closes it later.
    return string.format("T[%d] = coroutine.create(function(self)\n%s\nend)\n"
      .. "coroutine.resume(T[%d], %s)", rand(NT), body, rand(NT), object())
  end
  return string.format("%s:on_update(coroutine.wrap(function(self)\nwhile true do\n%s\n"
    .. "self = coroutine.yield()\nend\nend))", slot("E", NE), body)
end

local function callback_body(ctx)
  local parts = { "n = n + 1" }
  for _ = 1, rand(5) do
    parts[#parts + 1] = statement({ cb = true, depth = ctx.depth + 1, co = ctx.co })
  end
  local endings = {
    "if n > %d then error(\"cb\", 0) end", "if n > %d then self:on_update(nil) end",
    "if n > %d then engine:destroy(self) end", "if n > %d then error(%s) end",
    "if n > %d then self:on_update(%s) end",
  }
  local ending = pick(endings)
  parts[#parts + 1] = string.format(ending, rand(4), value())
  return table.concat(parts, "\n")
end

local function callback_stmt(ctx)
  local target = ctx.cb and chance(40) and "self" or slot("E", NE)
  local r = rand(8)
  if r == 1 then
    return string.format("%s:on_update(%s)", target, value())
  elseif r == 2 then
    return string.format("%s:on_update()", target)
  elseif r == 3 then
    return string.format("%s:on_update(setmetatable({}, { __call = function(_, self)\n%s\nend }))",
      target, statement({ cb = true, depth = ctx.depth + 1 }))
  end
  return string.format("do\nlocal n = 0\n%s:on_update(function(self)\n%s\nend)\nend", target,
    callback_body(ctx))
end

local function misc_stmt(ctx)
  local r = rand(17)
  if r == 1 then
    return string.format("sleep(%s)", small_ms())
  elseif r == 2 then
    return string.format("collectgarbage(%s)", pick({ "", '"step"', '"collect"' }))
  elseif r == 3 then
    return string.format("%s = nil; collectgarbage()", slot(pick({ "E", "P", "T" }), NE))
  elseif r == 4 then
    return string.format("error(%s)", value())
  elseif r == 5 then
    return string.format("local _ = tostring(%s) .. tostring(%s)", receiver(ctx), value())
  elseif r == 6 then
    return string.format("local _ = %s == %s", receiver(ctx), value())
  elseif r == 7 then
    return string.format("local _ = %s < %s", receiver(ctx), value())
  elseif r == 8 then
    return string.format("local _ = #%s", receiver(ctx))
  elseif r == 9 then
    return string.format("%s()", receiver(ctx))
  elseif r == 10 then
    return string.format("local _ <close> = %s", receiver(ctx))
  elseif r == 11 then
    return string.format("T[%d] = %s", rand(NT), value())
  elseif r == 12 then
    return string.format("engine:prefetch(%s)", prefetch_list())
  elseif r == 13 then
    return string.format("local _ = engine:is_keydown(%s)", key())
  elseif r == 14 then
    -- The clock, presses and the mouse, read as a game reads them.
    return pick({
      string.format("local _ = engine:is_keypressed(%s) or engine:is_keyreleased(%s)", key(), key()),
      string.format("local _ = engine:is_mousepressed(%s) or engine:is_mousereleased(%s)",
        button(), button()),
      "local x, y = engine:mouse_position(); local dx, dy = engine:mouse_wheel(); local _ = x + y + dx + dy",
      "local _ = engine:delta() * 100 + engine:elapsed()",
      string.format("if %s then engine:quit() end", pick({ "true", "false", "false" })),
    })
  elseif r == 16 then
    -- A flood of sounds in one frame, over music: the voices stay bounded.
    return string.format("engine:play_music(%s, %s); for _ = 1, %d do %s:mix(%s, %s) end",
      pick(names), volume(), pick({ 40, 300 }), receiver(ctx), pick(names), volume())
  elseif r == 15 and ctx.cb then
    return pick({ "engine:run()", "E[1] = engine:spawn()", "engine:destroy(self)",
      "self:on_update(nil)", "coroutine.yield()" })
  end
  return string.format("local data = {}; data[%s] = 1; local _ = data[%s]", receiver(ctx),
    receiver(ctx))
end

-- Beyond the core API: what an entity shows and how, with the values that stretch it most.
local fonts = { '"fonts/sans.ttf"', '"fonts/broken.ttf"', '"fonts/empty.ttf"', '"images/corners.avif"',
  '""', "nil", '"nope.ttf"', '"fonts"' }
local texts = { '""', '"Score: 0"', '"two\\nlines"', '"\\n\\n"', '"caf\\xc3\\xa9 \\xe2\\x98\\x85"',
  '"\\xff\\xfe bad utf-8"', '"a\\0b"', 'string.rep("W", 600)', 'string.rep("x\\n", 400)',
  'string.rep("y", 16385)', "12345", "nil", "{}" }
local function drawing_stmt(ctx)
  local recv = receiver(ctx)
  local r = rand(9)
  if r == 1 then
    return string.format("%s.text = %s", recv, chance(70) and pick(texts) or value())
  elseif r == 2 then
    return string.format("%s.font = %s", recv, chance(70) and pick(fonts) or value())
  elseif r == 3 then
    return string.format("%s.font_size = %s", recv,
      chance(70) and pick({ "1", "0", "1024", "1025", "-3", "12.5", "300", '"16"' }) or value())
  elseif r == 4 then
    return string.format("%s.%s = %s", recv, pick({ "red", "green", "blue", "layer" }), value())
  elseif r == 5 then
    return string.format("%s.scale = %s", recv,
      chance(60) and pick({ "0", "1", "2.5", "0.01", "-1", "1024", "1025", "0/0", "math.huge" })
        or value())
  elseif r == 6 then
    local function n()
      return chance(70) and pick({ "0", "1", "8", "16", "32", "64", "-1", "2^31 - 1" }) or value()
    end
    return string.format("%s:set_source(%s, %s, %s, %s)", recv, n(), n(), n(), n())
  elseif r == 7 then
    local function side()
      return chance(70) and pick({ "0", "1", "40", "16384", "16385", "-2" }) or value()
    end
    return string.format("%s:set_rect(%s, %s)", recv, side(), side())
  elseif r == 8 then
    return string.format("%s:clear_source()", recv)
  end
  return string.format("local _ = %s.%s", recv,
    pick({ "text", "font", "font_size", "red", "scale", "layer", "width", "height" }))
end

-- Beyond the core API: the camera, the logical size and the window while running, with the
-- values that stretch them most, also changed in every frame.
local function view_number()
  return pick({ "0", "1", "-1", "0.5", "2", "1024", "1025", "1/1024", "1/2048", "1e-300", "1e300",
    "0/0", "math.huge", "-math.huge", "123456789.25", "-2^31", value() })
end
local function view_side()
  return pick({ "0", "1", "2", "64", "320", "180", "16384", "16385", "100000", "-1", "0.4",
    "2^31", value() })
end
local function view_stmt(ctx)
  local r = rand(11)
  if r == 1 then
    return string.format("C = engine:camera(); C.%s = %s", pick({ "x", "y", "zoom", "angle" }),
      view_number())
  elseif r == 2 then
    return string.format("%s:set_fixed(%s, %s)", chance(80) and "C" or receiver(ctx),
      pick({ "0", "1", "-1", "10", "2^31", "1.5", value() }), value())
  elseif r == 3 then
    return string.format("local x, y = %s:%s(%s, %s)", chance(80) and "C" or receiver(ctx),
      pick({ "to_world", "to_window" }), view_number(), view_number())
  elseif r == 4 then
    return string.format("engine:set_logical_size(%s, %s)", view_side(), view_side())
  elseif r == 5 then
    return string.format("engine:set_integer_scale(%s)", value())
  elseif r == 6 then
    return string.format("engine:set_filter(%s)",
      pick({ "Filter.nearest", "Filter.linear", "2", "-1", "Filter.nope", value() }))
  elseif r == 7 then
    return string.format("engine:set_window_size(%s, %s)", view_side(), view_side())
  elseif r == 8 then
    return string.format("engine:set_fullscreen(%s)", value())
  elseif r == 9 then
    return string.format("engine:set_title(%s)", chance(70) and pick(texts) or value())
  elseif r == 10 then
    -- Toggled in every frame, with the camera moving.
    return string.format("do local on = false; %s:on_update(function(self) on = not on; "
      .. "engine:set_fullscreen(on); local c = engine:camera(); c.x = c.x + %s; "
      .. "c.angle = c.angle + 1 end) end", slot("E", NE), view_number())
  end
  return pick({ "local _ = engine:logical_size()", "local _ = engine:is_integer_scale()",
    "local _ = engine:filter()", "local _ = engine:window_size()", "local _ = engine:is_fullscreen()",
    "local _ = engine:title()", "local _ = C and C.zoom", "local _ = C and C:is_fixed(0)" })
end

-- A synthetic input event, of every kind and of none, with fields that stretch the conversions.
local function input_event()
  local kind = pick({ "Input.keydown", "Input.keyup", "Input.mousedown", "Input.mouseup",
    "Input.mousewheel", "Input.mousemotion", "Input.textinput", "Input.textediting",
    "Input.focusgained", "Input.focuslost", "Input.quit", "Input.gamepadadded", "Input.nope", "99",
    "Input.resized",
    value() })
  local keys = { "key", "scancode", "is_repeat", "shift", "button", "x", "y", "dx", "clicks",
    "text", "start", "length" }
  local parts = { "kind = " .. kind }
  for _ = 1, rand(4) do
    local name = pick(keys)
    local v = name == "text" and pick({ 'string.rep("\xc3\xa9", 40)', '"a"', value() })
      or value()
    parts[#parts + 1] = name .. " = " .. v
  end
  return "{ " .. table.concat(parts, ", ") .. " }"
end

-- Input callbacks that raise, replace themselves, quit, spawn and destroy, and the events that
-- reach them: many in one frame, past the frame's bound too.
local function input_stmt(ctx)
  local r = rand(7)
  if r == 1 then
    return string.format("for _ = 1, %d do engine:push_input(%s) end", pick({ 1, 20, 300 }),
      input_event())
  elseif r == 4 then
    -- Past the frame's bound, with a callback light enough that thousands of calls stay quick.
    return string.format("engine:on_input(function(event) local _ = event.kind end)\n"
      .. "for _ = 1, 5000 do engine:push_input(%s) end", input_event())
  elseif r == 2 then
    return string.format("engine:on_input(%s)", value())
  elseif r == 3 then
    return string.format("engine:push_input(%s)", value())
  elseif r == 5 and chance(50) then
    -- A pad the script drives, pressed, moved and unplugged at any time, callbacks listening.
    local pad = pick({ "P", "P + 1", "-1", value() })
    return pick({
      "P = engine:attach_virtual_gamepad()",
      string.format("engine:set_virtual_gamepad_button(%s, %s, %s)", pad,
        pick({ "GamepadButton.a", "GamepadButton.touchpad", "21", "-1", value() }), value()),
      string.format("engine:set_virtual_gamepad_axis(%s, %s, %s)", pad,
        pick({ "GamepadAxis.leftx", "GamepadAxis.righttrigger", "6", value() }),
        pick({ "1", "-1", "0.5", "0/0", "math.huge", value() })),
      string.format("engine:detach_virtual_gamepad(%s)", pad),
      string.format("engine:virtual_gamepad_rumble(%s)", pad),
      "for _ = 1, 17 do engine:attach_virtual_gamepad() end",
    })
  end
  local parts = { "n = n + 1" }
  for _ = 1, rand(3) do
    parts[#parts + 1] = statement({ cb = true, depth = ctx.depth + 1, co = ctx.co })
  end
  parts[#parts + 1] = string.format(pick({
    "if n > %d then error(\"input\", 0) end", "if n > %d then engine:on_input(nil) end",
    "if n > %d then engine:on_input(function() engine:quit() end) end",
    "if n > %d then engine:push_input(event) end", "if n > %d then E[1] = engine:spawn() end",
    "if n > %d then engine:destroy(E[1]) end", "if n > %d then local _ = event.kind + #event end",
  }), rand(4))
  return string.format("do\nlocal n = 0\nengine:on_input(function(event)\n%s\nend)\n"
    .. "for _ = 1, %d do engine:push_input(%s) end\nend", table.concat(parts, "\n"), rand(30),
    input_event())
end

-- Beyond the core API: circles, rings, lines and outlines, at sizes about and past their bounds.
local function shapes_stmt(ctx)
  local recv = receiver(ctx)
  local function size()
    return chance(70) and pick({ "0", "1", "-1", "30", "8192", "8193", "16384", "16385", "-16385",
      "0/0", "math.huge", "2^31 - 1", "nil" }) or value()
  end
  local r = rand(4)
  if r == 1 then
    return string.format("%s:set_circle(%s)", recv, size())
  elseif r == 2 then
    return string.format("%s:set_circle(%s, %s)", recv, size(), size())
  elseif r == 3 then
    return string.format("%s:set_line(%s, %s, %s)", recv, size(), size(), size())
  end
  return string.format("%s:set_rect(%s, %s, %s)", recv, size(), size(), size())
end

-- Beyond the core API: saved files with hostile names, texts and identities, and quiet output.
local save_names = { '"score"', '"a"', '"../up"', '"/etc/passwd"', '".hidden"', '""',
  'string.rep("n", 65)', '"a/b"', '"caf\\xc3\\xa9"', '"a\\0b"', "12", '".tmp.1.score"' }
local save_texts = { '"text"', '""', 'string.rep("x", 1048577)', 'string.rep("y", 5000)',
  '"a\\0b"', "42" }
local function save_stmt()
  local name = chance(80) and pick(save_names) or value()
  local r = rand(10)
  if r == 1 then
    return string.format("Save.write(%s, %s)", name, chance(60) and pick(save_texts) or value())
  elseif r == 2 then
    return string.format("local _ = Save.read(%s)", name)
  elseif r == 3 then
    return string.format("local _ = Save.remove(%s)", name)
  elseif r == 4 then
    return "for _, n in ipairs(Save.list()) do local _ = Save.read(n) end"
  elseif r == 5 then
    return string.format("Save.set_identity(%s)", name)
  elseif r == 6 then
    return "local _ = Save.identity() .. Save.directory()"
  elseif r == 7 then
    return string.format("set_quiet(%s)", value())
  elseif r == 8 then
    -- Past the bound on files.
    return "for i = 1, 260 do Save.write(\"f\" .. i, \"x\") end"
  elseif r == 9 and not tame then
    return pick({
      "local _, s = debug.getupvalue(Save.write, 1); getmetatable(s).__gc(s)",
      string.format("debug.setupvalue(Save.read, 1, %s)", value()),
    })
  end
  return "local _ = is_quiet()"
end

-- Beyond the core API: each entity's data, with loops back to entities and callbacks, and what
-- it hangs from replaced.
local function data_stmt(ctx)
  local recv, other = receiver(ctx), receiver(ctx)
  local r = rand(tame and 6 or 8)
  if r == 1 then
    return string.format("%s.data.self = %s", recv, other)
  elseif r == 2 then
    return string.format("%s.data[%s] = %s.data", recv, other, other)
  elseif r == 3 then
    return string.format("%s.data.f = function() return %s, %s.data end", recv, other, recv)
  elseif r == 4 then
    return string.format("%s.data = %s", recv, value())
  elseif r == 5 then
    return string.format("local _ = rawequal(%s.data, %s.data)", recv, other)
  elseif r == 6 then
    return string.format("%s.data.n = (%s.data.n or 0) + 1", recv, recv)
  elseif r == 7 then
    -- The ticket the data hangs from, found in the registry, given another value or released.
    return string.format("for _, t in pairs(debug.getregistry()) do if type(t) == 'table' then "
      .. "local k = rawget(t, %s) if type(k) == 'userdata' then debug.setuservalue(k, %s, 1) end "
      .. "end end", recv, value())
  end
  return string.format("for _, t in pairs(debug.getregistry()) do if type(t) == 'table' then "
    .. "local k = rawget(t, %s) local m = debug.getmetatable(k) "
    .. "if type(k) == 'userdata' and m and m.__gc then m.__gc(k) end end end", recv)
end

-- Beyond the core API: overlap queries, with the coordinates, sizes, radii and groups that
-- stretch them, over entities that are many, huge, turned, moved and destroyed meanwhile.
local function overlap_stmt(ctx)
  local function c()
    return chance(75) and pick({ "0", "5", "-7", "100.5", "1e9", "-2^40", "2^40", "2^41", "0/0",
      "math.huge", "-math.huge", "2^31 - 1", '"3"' }) or value()
  end
  local function g()
    return chance(80) and pick({ "1", "2", "3", "nil", "0", "-1", "2^31 - 1", "2^31", "1.5",
      '"2"' }) or value()
  end
  local recv = receiver(ctx)
  local r = rand(10)
  if r == 1 then
    return string.format("%s:set_hit_group(%s)", recv, g())
  elseif r == 2 then
    return string.format("%s:set_hit_circle(%s)", recv, chance(70) and pick({ "0", "1", "8",
      "16384", "16385", "-1", "0/0", "math.huge", "nil" }) or value())
  elseif r == 3 then
    return string.format("local _ = %s:overlaps(%s)", recv, chance(70) and receiver(ctx) or value())
  elseif r == 4 then
    return string.format("local _ = #engine:query_point(%s, %s, %s)", c(), c(), g())
  elseif r == 5 then
    return string.format("local _ = #engine:query_rect(%s, %s, %s, %s, %s)", c(), c(), c(), c(),
      g())
  elseif r == 6 then
    return string.format("local _ = #engine:query_segment(%s, %s, %s, %s, %s)", c(), c(), c(),
      c(), g())
  elseif r == 7 then
    return string.format("for _, e in ipairs(engine:query_entity(%s, %s)) do %s end",
      chance(70) and receiver(ctx) or value(), g(),
      pick({ "engine:destroy(e)", "e.x = e.x + 1", "e:set_hit_group(nil)", "e.scale = 1024" }))
  elseif r == 8 then
    return string.format("for _, p in ipairs(engine:query_pairs(%s, %s)) do %s end", g(), g(),
      pick({ "engine:destroy(p[1])", "p[2].angle = 0/0", "local _ = p[1] == p[2]" }))
  elseif r == 9 then
    -- Many at once, some huge, then a query over them all. Fewer in a callback, which runs every
    -- frame: piled up over each other, each frame's crowd would square the pairs found.
    return string.format("for i = 1, %d do local e = engine:spawn(); e:set_rect(i %% 50, 9);"
      .. " e.x, e.y = i * %s, i; e.scale = %s; e:set_hit_group(i %% 3 + 1) end;"
      .. " local _ = #engine:query_pairs(1, 2) + #engine:query_rect(-1e6, -1e6, 2e6, 2e6)",
      ctx.cb and 20 or pick({ 10, 200, 2000 }), pick({ "3", "-7", "1e6", "0" }),
      pick({ "1", "1024", "0", "0.01" }))
  end
  return string.format("local _ = %s:hit_group(), %s:hit_circle()", recv, recv)
end

-- Beyond the core API: texts wrapped, aligned and shaped, in every direction and script, with the
-- values that stretch the layout most.
local layout_texts = { '"\u{5e2}\u{5d1}\u{5e8}\u{5d9}\u{5ea} abc 123"', '"\u{645}\u{631}\u{62d}\u{628}\u{627}"',
  '"\u{915}\u{94d}\u{937} \u{939}\u{93f}"', '"\u{202e}abc\u{202b}"', '"\u{2067}x\u{2069}\u{2069}"',
  '"\u{1f468}\u{200d}\u{1f469}\u{200d}\u{1f467}\u{1f44d}\u{1f3fd}"',
  'string.rep("\u{5e9}\u{5dc} ab ", 1300)', 'string.rep("a ", 8000)' }
local function layout_stmt(ctx)
  local recv = receiver(ctx)
  local r = rand(6)
  if r == 1 then
    return string.format("%s.wrap = %s", recv, chance(70) and pick({ "0", "1", "-1", "150", "16384",
      "16385", "0/0", "math.huge", "nil", '"40"' }) or value())
  elseif r == 2 then
    return string.format("%s.align = %s", recv, chance(70) and pick({ "TextAlign.left",
      "TextAlign.center", "TextAlign.right", "TextAlign.justify", "4", "-1", "nil" }) or value())
  elseif r == 3 then
    return string.format("%s.line_spacing = %s", recv, chance(70) and pick({ "0", "1", "16",
      "16.5", "-1", "0/0", "nil" }) or value())
  elseif r == 4 then
    return string.format("%s.direction = %s", recv, chance(70) and pick({ "TextDirection.auto",
      "TextDirection.ltr", "TextDirection.rtl", "3", "nil" }) or value())
  elseif r == 5 then
    return string.format("%s.script = %s", recv, chance(70) and pick({ '"Arab"', '"hebr"',
      '"Zzzz"', '"Latin"', '""', "nil", '"Qaaa"' }) or value())
  end
  return string.format("%s.text = %s", recv, pick(layout_texts))
end

-- Beyond the core API: physics worlds, bodies and joints, with the values Box2D chokes on, and
-- contact callbacks that destroy what touches.
local NW, NB, NJ = 2, 4, 2
local function pnum()
  return chance(75) and pick({ "0", "1", "-1", "10", "32", "-50", "200", "0.001", "1e-9", "1e6",
    "1e7", "-1e300", "0/0", "math.huge", "-math.huge", "math.maxinteger", '"20"', "nil" }) or value()
end
local function points()
  local n = pick({ 0, 1, 2, 3, 4, 6, 8, 9, 16, 17 })
  local items = {}
  for _ = 1, n do
    items[#items + 1] = chance(80) and tostring(rand(81) - 41) or pnum()
  end
  return "{ " .. table.concat(items, ", ") .. " }"
end
local function shape_options()
  if chance(30) then
    return chance(50) and "nil" or value()
  end
  local keys = { "density", "friction", "restitution", "sensor", "one_way", "category", "mask",
    "group", "tag", "x", "y", "angle" }
  local parts = {}
  for _ = 1, rand(4) do
    parts[#parts + 1] = pick(keys) .. " = " .. pnum()
  end
  return "{ " .. table.concat(parts, ", ") .. " }"
end
local function world_slot()
  return chance(85) and slot("W", NW) or value()
end
local function body_slot()
  return chance(85) and slot("B", NB) or value()
end
local body_members = { "position", "angle", "velocity", "angular_velocity", "mass", "kind",
  "is_bullet", "is_fixed_rotation", "is_awake", "is_destroyed", "entity", "destroy" }
local body_setters = { "set_position", "set_velocity", "set_angle", "set_angular_velocity",
  "apply_force", "apply_impulse", "apply_torque", "apply_angular_impulse", "set_kind",
  "set_bullet", "set_fixed_rotation", "set_damping", "set_gravity_scale", "set_awake" }
local function physics_stmt(ctx)
  local r = rand(14)
  if r == 1 then
    return string.format("W[%d] = engine:new_world(%s, %s, %s)", rand(NW), pnum(), pnum(),
      chance(60) and "nil" or pnum())
  elseif r == 2 then
    return string.format("B[%d] = %s:add_body(%s, %s)", rand(NB), world_slot(),
      chance(70) and slot("E", NE) or (chance(50) and "engine:spawn()" or value()),
      pick({ "nil", "BodyType.static", "BodyType.kinematic", "BodyType.dynamic", "3", "-1", value() }))
  elseif r == 3 then
    local b = body_slot()
    return pick({
      string.format("%s:add_box(%s, %s, %s)", b, pnum(), pnum(), shape_options()),
      string.format("%s:add_circle(%s, %s)", b, pnum(), shape_options()),
      string.format("%s:add_polygon(%s, %s)", b, points(), shape_options()),
      string.format("%s:add_chain(%s, %s, %s)", b, points(), value(), shape_options()),
    })
  elseif r == 4 then
    return string.format("%s:%s(%s, %s, %s, %s)", body_slot(), pick(body_setters), pnum(), pnum(),
      pnum(), pnum())
  elseif r == 5 then
    return string.format("local _ = %s:%s()", body_slot(), pick(body_members))
  elseif r == 6 then
    local w, a, b = world_slot(), body_slot(), body_slot()
    return string.format("J[%d] = %s", rand(NJ), pick({
      string.format("%s:revolute_joint(%s, %s, %s, %s, %s)", w, a, b, pnum(), pnum(), value()),
      string.format("%s:weld_joint(%s, %s, %s, %s)", w, a, b, pnum(), pnum()),
      string.format("%s:distance_joint(%s, %s, %s, %s, %s, %s)", w, a, b, pnum(), pnum(), pnum(),
        pnum()),
      string.format("%s:prismatic_joint(%s, %s, %s, %s, %s, %s)", w, a, b, pnum(), pnum(), pnum(),
        pnum()),
      string.format("%s:mouse_joint(%s, %s, %s, %s)", w, a, pnum(), pnum(), pnum()),
    }))
  elseif r == 7 then
    return string.format("%s:%s(%s, %s)", chance(85) and slot("J", NJ) or value(),
      pick({ "set_target", "set_motor", "set_limits", "clear_limits", "destroy", "is_destroyed" }),
      pnum(), pnum())
  elseif r == 8 then
    -- Contact callbacks that destroy either body, the world, entities, or raise.
    local parts = { "n = n + 1" }
    for _ = 1, rand(2) do
      parts[#parts + 1] = pick({ "a:destroy()", "b:destroy()", "w:destroy()",
        "engine:destroy(a:entity())", "local _ = a:position()", "if n > 3 then error(\"contact\", 0) end",
        "w:step()", "B[1] = w:add_body(engine:spawn()); B[1]:add_box(10, 10)", "w:on_contact(nil)",
        statement({ cb = true, depth = ctx.depth + 1, co = ctx.co }) })
    end
    return string.format("do\nlocal w = %s\nlocal n = 0\nw:on_contact(function(phase, a, b)\n%s\nend)\nend",
      world_slot(), table.concat(parts, "\n"))
  elseif r == 9 then
    return string.format("%s:step(%s)", world_slot(), pick({ "nil", "1", "10", "60", "0", "-1", "3601", value() }))
  elseif r == 10 then
    return string.format("local _ = %s:%s(%s, %s, %s, %s)", world_slot(),
      pick({ "ray_cast", "ray_cast_all", "query", "at_point" }), pnum(), pnum(), pnum(), pnum())
  elseif r == 11 then
    return string.format("%s:%s(%s, %s)", world_slot(), pick({ "set_gravity", "gravity", "scale",
      "body_count", "steps", "is_destroyed", "destroy", "set_paused", "is_paused" }), pnum(), pnum())
  elseif r == 12 then
    -- A pile that lands on a floor and touches itself, to make contacts.
    return string.format("do\nlocal w = %s\nlocal floor = w:add_body(engine:spawn(), BodyType.static)\n"
      .. "floor:add_box(200, 10)\nfor i = 1, %d do local e = engine:spawn(); e.y = -12 * i; "
      .. "local b = w:add_body(e); b:add_box(10, 10); B[i %% %d + 1] = b end\nend",
      world_slot(), rand(12), NB)
  elseif r == 13 then
    return string.format("%s = nil; collectgarbage()", pick({ slot("W", NW), slot("B", NB), slot("J", NJ) }))
  end
  return string.format("engine:destroy(%s)", pick({ slot("E", NE), body_slot() .. ":entity()" }))
end

local generators = {
  { 8, call_member }, { 8, field_write }, { 5, field_read }, { 3, make_point },
  { 3, factory_stmt }, { 5, spawn_stmt }, { tame and 0 or 8, metatable_stmt },
  { tame and 0 or 3, release_stmt }, { 4, midcall_stmt },
  { 2, enum_stmt }, { 3, class_stmt }, { 3, coroutine_stmt }, { 5, callback_stmt },
  { 6, misc_stmt }, { 6, drawing_stmt }, { 4, input_stmt }, { 4, view_stmt },
  { 3, shapes_stmt }, { 3, save_stmt }, { 4, data_stmt }, { 5, overlap_stmt },
  { 4, layout_stmt },
  { 8, physics_stmt },
}
local total_weight = 0
for _, g in ipairs(generators) do
  total_weight = total_weight + g[1]
end

function statement(ctx)
  local r = rand(total_weight)
  for _, g in ipairs(generators) do
    r = r - g[1]
    if r <= 0 then
      -- Nesting stops at two levels of callbacks and coroutines.
      if ctx.depth >= 2 and (g[2] == coroutine_stmt or g[2] == callback_stmt) then
        return "pcall(function() " .. call_member(ctx) .. " end)"
      end
      local text = g[2](ctx)
      if ctx.depth == 0 or chance(80) then
        return "pcall(function()\n" .. text .. "\nend)"
      end
      return text
    end
  end
  error("unreachable")
end

local out = {}
local function emit(line)
  out[#out + 1] = line
end

emit(string.format("-- fuzz script, seed %d", seed))
emit("-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep Key MouseButton")
emit("-- luacheck: globals Input GamepadButton GamepadAxis Camera Filter")
emit("-- luacheck: globals Save set_quiet is_quiet")
emit("-- luacheck: globals World Body Joint BodyType")
emit("-- luacheck: no unused, no redefined, no max line length, ignore 122 142 143 511 512 541 542")
emit("local E, P, T, M = {}, {}, {}, {}")
emit("local C")
emit("local W, B, J = {}, {}, {}")
local window = pick({ "64, 48", "64, 48", "1, 1", "320, 200" })
emit("local F = EngineFactory.new():set_title(\"fuzz\")")
emit(string.format("local made, engine = pcall(function() local w, h = %s; "
  .. "return F:set_width(w):set_height(h):create() end)", window))
emit("if not made then print(engine) engine = nil end")
if chance(30) then
  emit("C = engine and engine:camera()")
end
local frames = rand(5) + 1
emit("local guard_frames = 0")
emit("if engine then")
emit("  engine:spawn():on_update(function()")
emit("    guard_frames = guard_frames + 1")
emit(string.format("    if guard_frames >= %d then error(\"fuzz: stop\", 0) end", frames))
emit("  end)")
emit("end")
for i = 1, NM do
  emit(string.format("M[%d] = getmetatable(%s)", i, pick({ "F", "engine", "Point.new(1, 2)",
    "engine and engine:spawn()", "KeyEvent", "Flip", "Entity", "Key", "MouseButton",
    "engine and engine:camera()" })))
end
local ctx = { cb = false, depth = 0 }
for _ = 1, 30 + rand(60) do
  emit(statement(ctx))
end
local ending = rand(10)
if ending <= 7 then
  emit("print(pcall(function() return engine:run() end))")
  if chance(30) then
    emit(statement(ctx))
    emit("print(pcall(function() return engine:run() end))")
  end
elseif ending == 8 then
  -- An uncaught error ends the program with one line on standard error.
  emit(string.format("error(%s)", pick({ '"fuzz: the end"', "{}", "nil", "42", "true",
    "setmetatable({}, { __tostring = function() return \"t\" end })", "engine", "E[1]" })))
elseif ending == 9 then
  emit("engine:run()")
end
io.write(table.concat(out, "\n"), "\n")
