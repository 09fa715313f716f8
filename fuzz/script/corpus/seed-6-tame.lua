-- fuzz script, seed 6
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
    if guard_frames >= 3 then error("fuzz: stop", 0) end
  end)
end
M[1] = getmetatable(Point.new(1, 2))
M[2] = getmetatable(KeyEvent)
M[3] = getmetatable(Entity)
M[4] = getmetatable(Flip)
pcall(function()
rawset(P[1], "y", 2^31)
end)
pcall(function()
do
local n = 0
E[1]:on_update(function(self)
n = n + 1
pcall(function()
self()
end)
pcall(function()
E[1] = engine:spawn(); E[1].pixmap = "scripts/main.lua"
end)
pcall(function()
E[1].new(1073741903)
end)
local _ = self["height"]
if n > 2 then engine:destroy(self) end
end)
end
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
do
local n = 0
E[2]:on_update(function(self)
n = n + 1
local co = coroutine.wrap(function(self)
self.angle = { engine, 32 }
coroutine.yield(function() error({}) end)
pcall(function()
E[2] = nil; collectgarbage()
end)
pcall(function()
coroutine.running().x = { E[3], -math.huge }
end)
pcall(coroutine.yield, P[2])
end)
co(F); co(); co()
if n > 4 then engine:destroy(self) end
end)
end
end)
pcall(function()
E[4]:on_update(coroutine.wrap(function(self)
while true do
for k, v in pairs(KeyEvent) do local _ = k .. v end
pcall(function() coroutine.yield(F) end)
pcall(function()
T[2]()
end)
coroutine.yield(print)
local _ = E[4]["height"]
pcall(coroutine.yield, engine)
pcall(function()
P[3] = Point.new(math.huge, { setmetatable({}, { __gc = function() collectgarbage("step") end }), 119 }, { "119", { "sounds/not_vorbis.ogg", function() error("fn") end } })
end)
pcall(function() coroutine.yield(engine) end)
self = coroutine.yield()
end
end))
end)
pcall(function()
E[2]:on_update(setmetatable({}, { __call = function(_, self)
pcall(function()
local m = self.on_update; m(E[3], setmetatable({}, { __gc = function() collectgarbage("step") end }))
end)
end }))
end)
pcall(function()
E[3]:spawn("")
end)
pcall(function()
rawset(P[3], "angle", math.mininteger)
end)
pcall(function()
rawset(engine, "alpha", E[1])
end)
pcall(function()
setmetatable(KeyEvent, nil)
end)
pcall(function()
F:set_title({ 256, -1 }):set_width(119)
end)
pcall(function()
P[1] = nil; collectgarbage()
end)
pcall(function()
local _ = P[1] < setmetatable({}, { __gc = function() collectgarbage("step") end })
end)
pcall(function()
local co = coroutine.create(function(self)
local _ = coroutine.running()[""]
pcall(function()
local _ = Engine[""]
end)
pcall(coroutine.yield, E[1])
local _ = engine:is_keydown(119.0)
pcall(coroutine.yield, coroutine.running())
pcall(function()
local _ = tostring(io.stdout) .. tostring(io.stdout)
end)
coroutine.yield("images/sequence.avif")
end)
coroutine.resume(co, F); coroutine.resume(co); coroutine.close(co)
end)
pcall(function()
local _ = P[2]["play"]
end)
pcall(function()
local _ = engine:is_keydown(KeyEvent.q)
end)
pcall(function()
coroutine.running():play("sounds/mono22k.ogg")
end)
pcall(function()
E[2].pixmap = "/images/pixel.avif"
end)
pcall(function()
local co = coroutine.wrap(function(self)
local _ = P[2][""]
coroutine.yield(error)
EngineFactory.create(E[4])
P[2]:spawn(E[2], coroutine.running())
end)
co(io.stdout); co(); co()
end)
pcall(function()
E[4] = engine:spawn()
end)
pcall(function()
E[4].alpha = "images\\pixel.avif"
end)
pcall(function()
rawset(engine, "angle", "./images/pixel.avif")
end)
pcall(function()
E[4] = engine:spawn()
end)
pcall(function()
Point.new(2^53, P[3])
end)
pcall(function()
local _ = engine:is_keydown(-1)
end)
pcall(function()
io.stdout.run = "/images/pixel.avif"
end)
pcall(function()
P[3] = Point.new({ setmetatable({}, { __gc = function() collectgarbage("step") end }), "119" }, P[3], 1e308)
end)
pcall(function()
P[3]:new(-2.5, "")
end)
pcall(function()
engine.x = E[4]
end)
pcall(function()
coroutine.running():set_title("./images/pixel.avif")
end)
pcall(function()
do
local n = 0
E[1]:on_update(function(self)
n = n + 1
pcall(function()
F:set_width({ "images\\pixel.avif", E[4] }):set_height(tostring)
end)
pcall(function()
do
local n = 0
self:on_update(function(self)
n = n + 1
pcall(function()
local _ = F["angle"]
end)
pcall(function()
local _ = P[2][""]
end)
if n > 1 then engine:destroy(self) end
end)
end
end)
pcall(function()
F:run(-2^63)
end)
if n > 3 then engine:destroy(self) end
end)
end
end)
pcall(function()
EngineFactory.alpha = E[1]
end)
pcall(function()
E[2]:on_update(coroutine.wrap(function(self)
while true do
pcall(function()
E[3]:on_update(coroutine.wrap(function(self)
while true do
P[2].on_update(function() end)
pcall(function()
for k in pairs(P[3]) do local _ = k end
end)
pcall(function()
P[1]:spawn()
end)
pcall(function()
local _ = E[4]["width"]
end)
self = coroutine.yield()
end
end))
end)
E[3] = engine:spawn(); E[3].pixmap = "/images/pixel.avif"
self = coroutine.yield()
end
end))
end)
pcall(function()
F.run = P[2]
end)
pcall(function()
P[3] = Point:new("images", 2^63)
end)
pcall(function()
E[3] = engine:spawn(); E[3].pixmap = "images/random.avif"
end)
pcall(function()
P[2] = Point.new("119", E[2], true)
end)
pcall(function()
error(P[3])
end)
pcall(function()
E[4] = engine:spawn(); E[4].pixmap = "sounds/mono22k.ogg"
end)
pcall(function()
P[1]()
end)
pcall(function()
local _ = io.stdout["play"]
end)
pcall(function()
local _ = engine:is_keydown(KeyEvent.w)
end)
pcall(function()
local _ <close> = engine
end)
pcall(function()
rawset(P[3], "alpha", function() error("fn") end)
end)
pcall(function()
F:set_title(P[2]):set_width(" 1.5 ")
end)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
E[3]:on_update(coroutine.wrap(function(self)
while true do
pcall(function()
rawset(io.stdout, "pixmap", "nope.ogg")
end)
pcall(function()
E[2].alpha = "../x.avif"
end)
pcall(function() coroutine.yield(T[4]) end)
self = coroutine.yield()
end
end))
pcall(function()
local m = P[1].prefetch; m({ "sounds/tone.ogg" })
end)
if n > 4 then self:on_update(nil) end
end)
end
end)
pcall(function()
io.stdout.play = ""
end)
pcall(function()
E[4]:on_update()
end)
pcall(function()
F.angle = 1
end)
pcall(function()
do
local n = 0
E[1]:on_update(function(self)
n = n + 1
pcall(function()
local _ = Point.play
end)
pcall(function()
F = EngineFactory.new()
end)
pcall(function()
F.pixmap = "nan"
end)
if n > 4 then self:on_update(nil) end
end)
end
end)
pcall(function()
E[3].y = { 256, { "sounds/damaged.ogg", 4294967297 } }
end)
pcall(function()
E[1] = engine:spawn(); E[1].pixmap = "../x.avif"
end)
pcall(function()
engine.x = string.rep("x", 300)
end)
pcall(function()
coroutine.running().x = { 2^32 + 1, F }
end)
pcall(function()
P[2] = Point.new(-2^63, "0x10")
end)
pcall(function()
P[2] = Point.new({ 32, { "sounds/damaged.ogg", "abc" } }, E[3])
end)
pcall(function()
Engine.destroy(E[4], {})
end)
pcall(function()
E[2] = engine:spawn()
end)
pcall(function()
rawset(engine, "x", setmetatable({}, { __tostring = function() error("tostring") end }))
end)
pcall(function()
coroutine.running():play(setmetatable({}, { __gc = function() collectgarbage("step") end }), { { setmetatable({}, { __call = function(_, ...) return ... end }), "nope.avif" }, "0x10" })
end)
pcall(function()
local m = coroutine.running().create; m()
end)
engine:run()
