-- fuzz script, seed 2
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
-- luacheck: no unused, no redefined, no max line length, ignore 122 142 143 511 512 541 542
local E, P, T, M = {}, {}, {}, {}
local F = EngineFactory.new():set_title("fuzz")
local made, engine = pcall(function() local w, h = 320, 200; return F:set_width(w):set_height(h):create() end)
if not made then print(engine) engine = nil end
local guard_frames = 0
if engine then
  engine:spawn():on_update(function()
    guard_frames = guard_frames + 1
    if guard_frames >= 5 then error("fuzz: stop", 0) end
  end)
end
M[1] = getmetatable(engine and engine:spawn())
M[2] = getmetatable(KeyEvent)
M[3] = getmetatable(engine)
M[4] = getmetatable(KeyEvent)
pcall(function()
E[4]:play("images/pixel.avif")
end)
pcall(function()
P[3] = Point.new(setmetatable({}, { __name = "entity" }), P[1], F)
end)
pcall(function()
local _ = E[1]["run"]
end)
pcall(function()
engine:prefetch(setmetatable({ "/images/pixel.avif", "" }, { __pairs = function() error("pairs") end }))
end)
pcall(function()
E[2] = engine:spawn()
end)
pcall(function()
local _ = coroutine.running()["z"]
end)
pcall(function()
do
local n = 0
E[4]:on_update(function(self)
n = n + 1
pcall(function()
local _ = engine[127.5]
end)
pcall(function()
Engine.destroy(self, "nope.avif", -1e308)
end)
pcall(function()
local _ = E[4] == math.huge
end)
pcall(function()
T[3] = "images/corrupt.avif"
end)
if n > 4 then error(engine) end
end)
end
end)
pcall(function()
P[3] = Point.new(1073741903, getmetatable)
end)
pcall(function()
T[2] = nil; collectgarbage()
end)
pcall(function()
E[2]:on_update(0/0)
end)
pcall(function()
rawset(io.stdout, "run", { io.stdout, F })
end)
pcall(function()
local _ = T[2]["pixmap"]
end)
pcall(function()
E[3] = engine:spawn(); E[3].pixmap = "images/truncated.avif"
end)
pcall(function()
local _ <close> = P[1]
end)
pcall(function()
P[2] = Point:new("images/truncated.avif", 1e308)
end)
pcall(function()
F.height = setmetatable({}, { __gc = function() collectgarbage("step") end })
end)
pcall(function()
Flip.alpha = 119
end)
pcall(function()
rawset(F, "x", "1e999")
end)
pcall(function()
T[3] = coroutine.create(function(self)
E[3]:on_update()
pcall(function() coroutine.yield(coroutine.running()) end)
pcall(function()
P[2] = Point.new(2^31)
end)
sleep(true)
end)
coroutine.resume(T[2], F)
end)
pcall(function()
do
local n = 0
E[4]:on_update(function(self)
n = n + 1
pcall(function()
local _ = Entity[""]
end)
pcall(function()
Entity.play(E[3], "images/corrupt.avif")
end)
io.stdout.height = { { " 1.5 ", P[2] }, "images/random.avif" }
if n > 4 then self:on_update(4294967297) end
end)
end
end)
pcall(function()
F.pixmap = "sounds/mono22k.ogg"
end)
pcall(function()
F.fz_move(engine, setmetatable({}, { __name = "entity" }))
end)
pcall(function()
do
local n = 0
E[2]:on_update(function(self)
n = n + 1
pcall(function()
self.width = F
end)
pcall(function()
collectgarbage()
end)
E[4] = engine:spawn()
pcall(function()
local _ = self[""]
end)
pcall(function()
P[1].is_keydown(27)
end)
if n > 2 then engine:destroy(self) end
end)
end
end)
pcall(function()
P[3] = Point.new(F, nil, 4294967297)
end)
pcall(function()
coroutine.running():new({ function() error("fn") end, { function() error({}) end, F } })
end)
pcall(function()
P[1].angle = io.stdout
end)
pcall(function()
do
local n = 0
E[2]:on_update(function(self)
n = n + 1
pcall(function()
self.alpha = true
end)
pcall(function()
local _ = self < -1
end)
if n > 1 then engine:destroy(self) end
end)
end
end)
pcall(function()
P[3] = Point.new(T[1], 0)
end)
pcall(function()
local m = F.destroy; m(E[2])
end)
pcall(function()
local _ = tostring(P[2]) .. tostring(error)
end)
pcall(function()
P[3].y = { 1073741903, "\0" }
end)
pcall(function()
P[1] = Point.new("sounds", "scripts/main.lua", 2^32 + 1)
end)
pcall(function()
F:set_title(E[4]):set_height(-1e308)
end)
pcall(function()
E[1] = engine:spawn()
end)
pcall(function()
E[2]:on_update(T[4])
end)
pcall(function()
KeyEvent.x = engine
end)
pcall(function()
F:is_keydown(27)
end)
pcall(function()
coroutine.running():play(7)
end)
pcall(function()
P[1] = Point.new("7", setmetatable({}, { __call = function(_, ...) return ... end }))
end)
pcall(function()
local _ = E[2]["new"]
end)
pcall(function()
local _ = E[4]["run"]
end)
pcall(function()
F.y = F
end)
pcall(function()
rawset(io.stdout, "on_update", -math.huge)
end)
pcall(function()
F.pixmap = "sounds/mono22k.ogg"
end)
pcall(function()
E[1] = engine:spawn()
end)
pcall(function()
function KeyEvent:fz_move(d) self.x = self.x + (d or 1); return self end
end)
pcall(function()
do
local n = 0
E[1]:on_update(function(self)
n = n + 1
pcall(function()
local co = coroutine.wrap(function(self)
local _ = F["play"]
pcall(function()
E[1] = engine:spawn()
end)
end)
co(E[3]); co(); co()
end)
pcall(function()
local _ = coroutine.running()["angle"]
end)
pcall(function()
local _ = self["run"]
end)
if n > 2 then self:on_update(nil) end
end)
end
end)
pcall(function()
local _ = io.stdout["height"]
end)
pcall(function()
F.y = 1
end)
pcall(function()
E[2] = engine:spawn(); E[2].pixmap = 7
end)
pcall(function()
E[3]:fz_move(function() error("fn") end)
end)
pcall(function()
local _ = E[2] < "119"
end)
pcall(function()
E[2].alpha = "119.0"
end)
pcall(function()
local m = T[3].destroy; m("../x.avif")
end)
pcall(function()
local m = io.stdout.on_update; m()
end)
pcall(function()
engine.pixmap = "sounds/chained.ogg"
end)
pcall(function()
Flip.angle = -math.huge
end)
pcall(function()
E[4]:on_update(coroutine.wrap(function(self)
while true do
pcall(function()
rawset(F, "alpha", 127.5)
end)
self = coroutine.yield()
end
end))
end)
pcall(function()
setmetatable(Flip, nil)
end)
pcall(function()
EngineFactory.set_height(engine)
end)
pcall(function()
Flip.play = 2^63
end)
pcall(function()
E[3] = engine:spawn()
end)
print(pcall(function() return engine:run() end))
