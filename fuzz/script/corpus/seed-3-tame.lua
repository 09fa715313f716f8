-- fuzz script, seed 3
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
-- luacheck: no unused, no redefined, no max line length, ignore 122 142 143 511 512 541 542
local E, P, T, M = {}, {}, {}, {}
local F = EngineFactory.new():set_title("fuzz")
local made, engine = pcall(function() local w, h = 1, 1; return F:set_width(w):set_height(h):create() end)
if not made then print(engine) engine = nil end
local guard_frames = 0
if engine then
  engine:spawn():on_update(function()
    guard_frames = guard_frames + 1
    if guard_frames >= 2 then error("fuzz: stop", 0) end
  end)
end
M[1] = getmetatable(Entity)
M[2] = getmetatable(engine and engine:spawn())
M[3] = getmetatable(Flip)
M[4] = getmetatable(F)
pcall(function()
E[2] = engine:spawn()
end)
pcall(function()
E[4] = engine:spawn()
end)
pcall(function()
E[3] = engine:spawn(); E[3].pixmap = "sounds/chained.ogg"
end)
pcall(function()
coroutine.running():set_fullscreen()
end)
pcall(function()
EngineFactory.set_fullscreen(engine)
end)
pcall(function()
engine.pixmap = "images/corners.avif"
end)
pcall(function()
Flip.x = P[3]
end)
pcall(function()
F.pixmap = "/images/pixel.avif"
end)
pcall(function()
local _ = EngineFactory.y
end)
pcall(function()
local _ = P[1]["angle"]
end)
pcall(function()
E[2] = engine:spawn()
end)
pcall(function()
Entity.on_update(E[2], 256)
end)
pcall(function()
do
local n = 0
E[1]:on_update(function(self)
n = n + 1
Point.new(self, 4294967297)
pcall(function()
Entity.on_update(P[1], { x = 1, y = 2 }, -math.huge)
end)
pcall(function()
F:set_fullscreen(P[3]):set_height({ "images/pixel.avif", "0x10" })
end)
Engine.spawn(engine, function() end)
T[4]:on_update()
if n > 1 then error("cb", 0) end
end)
end
end)
pcall(function()
engine:set_width({ F, { 0.5, "abc" } }, 127.5)
end)
pcall(function()
P[1].on_update = function() error({}) end
end)
pcall(function()
P[3] = Point.new(" 1.5 ", engine)
end)
pcall(function()
P[3].angle = E[4]
end)
pcall(function()
P[2] = Point:new(setmetatable({}, { __tostring = function() error("tostring") end }), { "0x10", -(0/0) })
end)
pcall(function()
local _ = F["angle"]
end)
pcall(function()
F:set_fullscreen(P[3]):create(E[4])
end)
pcall(function()
E[2]:on_update(coroutine.wrap(function(self)
while true do
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
P[1]:new({ x = 1, y = 2 }, false)
end)
coroutine.yield(coroutine.running())
pcall(function()
do
local n = 0
E[1]:on_update(function(self)
n = n + 1
pcall(function()
P[4] = nil; collectgarbage()
end)
pcall(function()
collectgarbage("collect")
end)
pcall(function()
engine:run()
end)
pcall(function()
F:set_fullscreen(4294967297):set_height(E[1])
end)
if n > 4 then error("images/pixel.avif") end
end)
end
end)
pcall(function()
local m = P[3].run; m()
end)
self = coroutine.yield()
end
end))
end)
pcall(function()
local _ = P[2]["z"]
end)
pcall(function()
P[1] = Point.new(true, 2^63)
end)
pcall(function()
E[3]:on_update(coroutine.wrap(function(self)
while true do
pcall(function()
local _ = engine["on_update"]
end)
pcall(coroutine.yield, F)
pcall(function()
E[4]:on_update(coroutine.wrap(function(self)
while true do
pcall(function()
EngineFactory.x = { F, string.rep("x", 300) }
end)
pcall(function() coroutine.yield(P[2]) end)
pcall(function()
collectgarbage()
end)
pcall(function()
Engine.y = 2^32 + 1
end)
self = coroutine.yield()
end
end))
end)
local _ = T[1] < F
pcall(function()
E[1] = engine:spawn()
end)
coroutine.yield(setmetatable({}, { __gc = function() collectgarbage("step") end }))
self = coroutine.yield()
end
end))
end)
pcall(function()
P[3].run = 2^63
end)
pcall(function()
io.stdout:run("nan", "sounds/chained.ogg")
end)
pcall(function()
E[3].pixmap = "abc"
end)
pcall(function()
T[1] = setmetatable({}, { __index = function() error("index") end })
end)
pcall(function()
E[4]:run({ 1, 2, 3 })
end)
pcall(function()
local _ = tostring(E[3]) .. tostring({ "", io.stdout })
end)
pcall(function()
io.stdout:prefetch({ E[3], "images/corrupt.avif", 255 })
end)
pcall(function()
engine:run(setmetatable({}, { __call = function(_, ...) return ... end }), 2^63)
end)
pcall(function()
local _ <close> = T[2]
end)
pcall(function()
local m = E[2].on_update; m(function() error("fn") end)
end)
pcall(function()
F.on_update(-1e308)
end)
pcall(function()
E[1]:on_update(coroutine.wrap(function(self)
while true do
io.stdout.on_update(4294967297, io.stdout)
pcall(function() coroutine.yield(P[1]) end)
E[2]:play("images/corrupt.avif")
pcall(coroutine.yield, E[2])
pcall(function()
E[4] = engine:spawn()
end)
pcall(function()
function Entity:fz_move(d) self.x = self.x + (d or 1); return self end
end)
pcall(coroutine.yield, T[2])
self = coroutine.yield()
end
end))
end)
pcall(function()
io.stdout.y = -math.huge
end)
pcall(function()
E[2] = engine:spawn()
end)
pcall(function()
T[3] = EngineFactory.new():set_width(65536):set_height(0):create()
end)
pcall(function()
io.stdout:run("images/random.avif")
end)
pcall(function()
local _ = engine:is_keydown("119")
end)
pcall(function()
sleep(0)
end)
pcall(function()
local _ = engine["new"]
end)
pcall(function()
E[1]:play("images/corners.avif")
end)
pcall(function()
rawset(P[3], "pixmap", "images/corners.avif")
end)
pcall(function()
coroutine.running():new(0.5, engine)
end)
pcall(function()
local _ = E[1]["height"]
end)
pcall(function()
E[4].x = E[2]
end)
pcall(function()
local _ = io.stdout[{ 1, 2, 3 }]
end)
pcall(function()
local _ = Flip["alpha"]
end)
pcall(function()
local _ = Flip["pixmap"]
end)
pcall(function()
E[1].y = "x.avif.ogg"
end)
pcall(function()
coroutine.running().y = "scripts/main.lua"
end)
pcall(function()
P[3].alpha = "images"
end)
pcall(function()
P[1] = Point.new(io.stdout, "sounds/not_vorbis.ogg", { "images/truncated.avif", { 1, 2, 3 } })
end)
pcall(function()
T[2] = coroutine.create(function(self)
pcall(function()
E[4].x = { 1, 2, 3 }
end)
end)
coroutine.resume(T[4], io.stdout)
end)
pcall(function()
E[4].angle = setmetatable({}, { __gc = function() collectgarbage("step") end })
end)
pcall(function()
EngineFactory.alpha = "images/sequence.avif"
end)
pcall(function()
local _ = E[2]["play"]
end)
pcall(function()
local _ = engine["pixmap"]
end)
pcall(function()
coroutine.running().is_keydown(119.5)
end)
pcall(function()
E[4]:on_update(coroutine.wrap(function(self)
while true do
T[4] = coroutine.create(function(self)
pcall(function()
local m = P[3].set_fullscreen; m(E[3])
end)
pcall(coroutine.yield, coroutine.running())
pcall(function()
E[1] = engine:spawn()
end)
pcall(coroutine.yield, engine)
pcall(function()
T[4]:on_update()
end)
coroutine.yield(error)
end)
coroutine.resume(T[4], E[3])
coroutine.yield(2.5)
self = coroutine.yield()
end
end))
end)
pcall(function()
local m = Entity.set_fullscreen; m(119.5)
end)
pcall(function()
do
local n = 0
E[1]:on_update(function(self)
n = n + 1
pcall(function()
self:on_update(function() end)
end)
self.alpha = engine
F:set_title(127.5):set_width(function() error("fn") end)
pcall(function()
rawset(KeyEvent, "q", getmetatable)
end)
if n > 3 then self:on_update(nil) end
end)
end
end)
pcall(function()
local co = coroutine.wrap(function(self)
pcall(function()
local co = coroutine.wrap(function(self)
local data = {}; data[Engine] = 1; local _ = data[KeyEvent]
pcall(function() coroutine.yield(F) end)
pcall(function()
E[1]:prefetch({ "images/random.avif", "sounds/silence.ogg", "sounds/not_vorbis.ogg" })
end)
P[1].pixmap = "sounds"
pcall(coroutine.yield, io.stdout)
end)
co(KeyEvent); co(); co()
end)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
pcall(function()
self.y = engine
end)
if n > 2 then self:on_update("1e999") end
end)
end
end)
pcall(function()
Point:on_update(F, P[1])
end)
pcall(coroutine.yield, P[3])
end)
co(P[1]); co(); co()
end)
pcall(function()
E[2] = engine:spawn()
end)
pcall(function()
P[3] = Point.new(Flip, { -(0/0), engine }, setmetatable({}, { __name = "entity" }))
end)
print(pcall(function() return engine:run() end))
