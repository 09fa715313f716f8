-- fuzz script, seed 4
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
M[1] = getmetatable(Entity)
M[2] = getmetatable(KeyEvent)
M[3] = getmetatable(Entity)
M[4] = getmetatable(Flip)
pcall(function()
local _ = F["run"]
end)
pcall(function()
P[2].play = 255
end)
pcall(function()
engine.is_keydown(KeyEvent.w)
end)
pcall(function()
local co = coroutine.create(function(self)
pcall(function()
E[4].destroy(7)
end)
pcall(coroutine.yield, Engine)
pcall(function()
local _ = #coroutine.running()
end)
pcall(coroutine.yield, F)
end)
coroutine.resume(co, io.stdout); coroutine.resume(co); coroutine.close(co)
end)
pcall(function()
local m = coroutine.running().spawn; m()
end)
pcall(function()
local _ = engine["on_update"]
end)
pcall(function()
local _ = KeyEvent.run
end)
pcall(function()
T[4] = "\0"
end)
pcall(function()
F:is_keydown(119.0)
end)
pcall(function()
E[2]:play("sounds/tone.ogg")
end)
pcall(function()
local data = {}; data[Point] = 1; local _ = data[engine]
end)
pcall(function()
local _ = E[1][""]
end)
pcall(function()
E[4] = engine:spawn()
end)
pcall(function()
local _ = P[3]["y"]
end)
pcall(function()
E[2]:on_update()
end)
pcall(function()
local _ = engine["play"]
end)
pcall(function()
local _ = T[4] == T[3]
end)
pcall(function()
P[3] = Point.new("", -math.huge, setmetatable({}, { __index = function() error("index") end }))
end)
pcall(function()
rawset(Flip, "q", { function() error("fn") end, setmetatable({}, { __tostring = function() error("tostring") end }) })
end)
pcall(function()
F:set_height(-1):set_width(E[4])
end)
pcall(function()
local _ = P[3]["on_update"]
end)
pcall(function()
error(F)
end)
pcall(function()
E[4] = engine:spawn()
end)
pcall(function()
E[3]:on_update()
end)
pcall(function()
F:set_height(E[1]):set_width(function(...) return ... end)
end)
pcall(function()
E[3] = engine:spawn(); E[3].pixmap = "x.avif.ogg"
end)
pcall(function()
E[1] = engine:spawn()
end)
pcall(function()
E[4] = engine:spawn(); E[4].pixmap = "images/corners.avif"
end)
pcall(function()
engine:prefetch({ { setmetatable({}, { __call = function(_, ...) return ... end }), { print, 2.5 } }, "images\\pixel.avif" })
end)
pcall(function()
engine.alpha = 119.0
end)
pcall(function()
F.new(setmetatable({}, { __index = function() error("index") end }))
end)
pcall(function()
P[1]:on_update()
end)
pcall(function()
E[2] = engine:spawn()
end)
pcall(function()
local co = coroutine.create(function(self)
pcall(function()
local _ = #io.stdout
end)
coroutine.yield({ coroutine.running(), 255 })
end)
coroutine.resume(co, io.stdout); coroutine.resume(co); coroutine.close(co)
end)
pcall(function()
io.stdout:is_keydown(-1)
end)
pcall(function()
P[1] = Point.new(300, "sounds/not_vorbis.ogg")
end)
pcall(function()
Point.pixmap = "images/sequence.avif"
end)
pcall(function()
do
local n = 0
E[2]:on_update(function(self)
n = n + 1
E[1] = engine:spawn(); E[1].pixmap = "sounds/not_vorbis.ogg"
pcall(function()
local co = coroutine.wrap(function(self)
pcall(function()
self.pixmap = "scripts/main.lua"
end)
coroutine.yield(F)
pcall(function()
E[3].angle = 7
end)
end)
co(P[1]); co(); co()
end)
pcall(function()
error(string.rep("x", 300))
end)
if n > 3 then engine:destroy(self) end
end)
end
end)
pcall(function()
Point.new = engine
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
local _ = F["on_update"]
end)
pcall(function()
F:set_title(print):set_title(math.huge)
end)
pcall(function()
F = EngineFactory.new()
end)
pcall(function()
Entity.angle = function() error("fn") end
end)
pcall(function()
KeyEvent.x = 119.0
end)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
pcall(function()
E[1] = engine:spawn(); E[1].pixmap = ""
end)
pcall(function()
engine.x = "../x.avif"
end)
F = EngineFactory:new()
if n > 1 then engine:destroy(self) end
end)
end
end)
pcall(function()
for k in pairs(Engine) do local _ = k end
end)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
pcall(function()
local _ = io.stdout["width"]
end)
pcall(function()
self:on_update("sounds")
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
engine.z = 0
end)
if n > 1 then error("cb", 0) end
end)
end
end)
pcall(function()
F:spawn(engine, { error, true })
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
P[3].on_update({ x = 1, y = 2 })
end)
pcall(function()
E[4]:on_update()
end)
pcall(function()
KeyEvent.y = { 0/0, "scripts/main.lua" }
end)
pcall(function()
E[4].angle = "nope.avif"
end)
pcall(function()
E[4] = engine:spawn(); E[4].pixmap = "sounds/silence.ogg"
end)
pcall(function()
local _ = F == nil
end)
pcall(function()
KeyEvent:on_update("/images/pixel.avif", engine)
end)
pcall(function()
local _ = P[2]["height"]
end)
print(pcall(function() return engine:run() end))
