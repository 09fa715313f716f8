-- fuzz script, seed 5
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
-- luacheck: no unused, no redefined, no max line length, ignore 122 142 143 511 512 541 542
local E, P, T, M = {}, {}, {}, {}
local F = EngineFactory.new():set_title("fuzz")
local made, engine = pcall(function() local w, h = 64, 48; return F:set_width(w):set_height(h):create() end)
if not made then print(engine) engine = nil end
local guard_frames = 0
if engine then
  engine:spawn():on_update(function()
    guard_frames = guard_frames + 1
    if guard_frames >= 4 then error("fuzz: stop", 0) end
  end)
end
M[1] = getmetatable(KeyEvent)
M[2] = getmetatable(KeyEvent)
M[3] = getmetatable(engine)
M[4] = getmetatable(F)
pcall(function()
coroutine.running().angle = "sounds/not_vorbis.ogg"
end)
pcall(function()
P[1] = Point:new({ -2^63, setmetatable({}, { __eq = function() return true end }) }, "0x10")
end)
pcall(function()
E[2].x = math.mininteger
end)
pcall(function()
F.x = 2^32 + 1
end)
pcall(function()
E[2].alpha = "sounds/silence.ogg"
end)
pcall(function()
P[3].alpha = { { x = 1, y = 2 }, { "1e999", "1e999" } }
end)
pcall(function()
E[2].pixmap = "sounds"
end)
pcall(function()
collectgarbage()
end)
pcall(function()
E[4].alpha = { F, T[3] }
end)
pcall(function()
coroutine.running().x = F
end)
pcall(function()
F = EngineFactory:new()
end)
pcall(function()
local co = coroutine.create(function(self)
pcall(function()
P[2] = Point:new(engine, "119.0")
end)
P[2] = Point:new({ -(0/0), setmetatable({}, { __name = "entity" }) }, engine)
end)
coroutine.resume(co, T[2]); coroutine.resume(co); coroutine.close(co)
end)
pcall(function()
E[4]:on_update(coroutine.wrap(function() end))
end)
pcall(function()
T[4]:prefetch(-math.huge)
end)
pcall(function()
do
local n = 0
E[4]:on_update(function(self)
n = n + 1
self:on_update({}, "nope.avif")
pcall(function()
self.play = "\0"
end)
if n > 2 then error("cb", 0) end
end)
end
end)
pcall(function()
E[2] = engine:spawn()
end)
pcall(function()
local _ = P[1]["new"]
end)
pcall(function()
engine:prefetch(setmetatable({ 300, Point, "images\\pixel.avif" }, { __pairs = function() error("pairs") end }))
end)
pcall(function()
error(1073741903)
end)
pcall(function()
F:set_width("images/corrupt.avif"):create(setmetatable({}, { __gc = function() collectgarbage("step") end }))
end)
pcall(function()
E[3]:play("sounds/silence.ogg")
end)
pcall(function()
do
local n = 0
E[2]:on_update(function(self)
n = n + 1
pcall(function()
P[1] = Point.new(tostring)
end)
sleep("2")
pcall(function()
io.stdout()
end)
if n > 3 then error("cb", 0) end
end)
end
end)
pcall(function()
local data = {}; data[coroutine.running()] = 1; local _ = data[engine]
end)
pcall(function()
local _ = engine["alpha"]
end)
pcall(function()
setmetatable(KeyEvent, nil)
end)
pcall(function()
F:set_height(coroutine.wrap(function() end)):set_width(2^53)
end)
pcall(function()
F()
end)
pcall(function()
P[1] = Point.new(32, "abc")
end)
pcall(function()
P[2] = Point.new(1, P[1])
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
F:set_width(1073741903):set_width(E[4])
end)
pcall(function()
local _ = KeyEvent["new"]
end)
pcall(function()
E[4].x = string.rep("x", 300)
end)
pcall(function()
P[1] = Point.new(coroutine.running(), true, 1e308)
end)
pcall(function()
local _ = P[3]["angle"]
end)
print(pcall(function() return engine:run() end))
