-- fuzz script, seed 8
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
M[1] = getmetatable(Entity)
M[2] = getmetatable(engine)
M[3] = getmetatable(F)
M[4] = getmetatable(Flip)
pcall(function()
rawset(F, "x", "119")
end)
pcall(function()
F:set_title(function() end)
end)
pcall(function()
local co = coroutine.create(function(self)
pcall(function()
local _ = KeyEvent[E[2]]
end)
pcall(function()
E[4]:on_update()
end)
pcall(function()
P[1] = Point.new(Flip, setmetatable({}, { __call = function(_, ...) return ... end }))
end)
pcall(function() coroutine.yield(E[4]) end)
end)
coroutine.resume(co, E[3]); coroutine.resume(co); coroutine.close(co)
end)
pcall(function()
E[3]:on_update(coroutine.wrap(function(self)
while true do
pcall(function()
for k in pairs(engine) do local _ = k end
end)
pcall(function()
local co = coroutine.create(function(self)
pcall(function()
F.y = E[3]
end)
pcall(coroutine.yield, io.stdout)
pcall(function() local m = io.stdout.spawn; m(coroutine.running(), "7") end)
pcall(coroutine.yield, engine)
engine.play = setmetatable({}, { __name = "entity" })
pcall(coroutine.yield, io.stdout)
pcall(function()
engine.alpha = 255
end)
pcall(coroutine.yield, engine)
end)
coroutine.resume(co, E[4]); coroutine.resume(co); coroutine.close(co)
end)
pcall(function() coroutine.yield(P[1]) end)
pcall(function()
local _ = engine["new"]
end)
pcall(function() coroutine.yield(P[1]) end)
T[4].alpha = 0
pcall(function() coroutine.yield(E[4]) end)
self = coroutine.yield()
end
end))
end)
pcall(function()
Engine.z = setmetatable({}, { __eq = function() return true end })
end)
pcall(function()
Engine.run = io.stdout
end)
pcall(function()
T[4] = coroutine.create(function(self)
pcall(function()
F.pixmap = "/images/pixel.avif"
end)
pcall(function() coroutine.yield(engine) end)
pcall(function()
do
local n = 0
E[1]:on_update(function(self)
n = n + 1
pcall(function() E[3]:create() end)
pcall(function()
local _ = engine < P[3]
end)
if n > 4 then self:on_update(nil) end
end)
end
end)
pcall(function()
F = EngineFactory:new()
end)
pcall(coroutine.yield, T[4])
end)
coroutine.resume(T[3], E[1])
end)
pcall(function()
E[2] = engine:spawn()
end)
pcall(function()
local _ = engine == 0.5
end)
pcall(function()
E[1] = engine:spawn()
end)
pcall(function()
local co = coroutine.create(function(self)
pcall(function()
local _ = E[4][""]
end)
T[1] = nil; collectgarbage()
pcall(function()
for k in pairs(engine) do local _ = k end
end)
coroutine.yield(setmetatable({}, { __eq = function() return true end }))
pcall(function()
P[2].spawn()
end)
end)
coroutine.resume(co, F); coroutine.resume(co); coroutine.close(co)
end)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
pcall(function()
P[3] = Point:new(false, print)
end)
if n > 2 then error(function() end) end
end)
end
end)
pcall(function()
sleep(1)
end)
pcall(function()
T[3].angle = T[1]
end)
pcall(function()
do
local n = 0
E[4]:on_update(function(self)
n = n + 1
pcall(function()
local _ = F["spawn"]
end)
pcall(function()
E[3]:on_update(coroutine.wrap(function(self)
while true do
pcall(function() Point.new(E[2], 256) end)
pcall(function() coroutine.yield(E[3]) end)
self = coroutine.yield()
end
end))
end)
E[2] = engine:spawn()
pcall(function()
do
local n = 0
self:on_update(function(self)
n = n + 1
pcall(function()
function Entity:fz_move(d) self.x = self.x + (d or 1); return self end
end)
local _ = #self
pcall(function()
self:play("images/sequence.avif")
end)
local _ = self[" 1.5 "]
pcall(function()
local _ = KeyEvent[io.stdout]
end)
if n > 3 then error({ "sounds/damaged.ogg", 0 }) end
end)
end
end)
if n > 4 then error("cb", 0) end
end)
end
end)
pcall(function()
T[1] = coroutine.create(function(self)
pcall(function()
P[1] = Point.new({ -1, setmetatable({}, { __gc = function() collectgarbage("step") end }) }, E[3], setmetatable({}, { __gc = function() collectgarbage("step") end }))
end)
pcall(function() coroutine.yield(F) end)
pcall(function()
Engine.angle = Engine
end)
pcall(coroutine.yield, E[2])
F:set_fullscreen(2^32 + 1):set_title(0)
pcall(function()
local _ = #engine
end)
pcall(function() coroutine.yield(engine) end)
end)
coroutine.resume(T[3], Engine)
end)
pcall(function()
E[1].alpha = coroutine.running()
end)
pcall(function()
coroutine.running()[""] = "abc"
end)
pcall(function()
T[4].y = { "nope.avif", "./images/pixel.avif" }
end)
pcall(function()
io.stdout.angle = false
end)
pcall(function()
engine:prefetch({  })
end)
pcall(function()
engine.y = F
end)
pcall(function()
do
local n = 0
E[2]:on_update(function(self)
n = n + 1
pcall(function()
local _ <close> = self
end)
pcall(function()
Engine.z = E[4]
end)
if n > 4 then error(T[4]) end
end)
end
end)
pcall(function()
rawset(KeyEvent, "q", "1e999")
end)
pcall(function()
do
local n = 0
E[1]:on_update(function(self)
n = n + 1
pcall(function()
self:spawn({ { engine, Flip }, -2.5 }, math.mininteger)
end)
E[1] = engine:spawn(); E[1].pixmap = 7
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
pcall(function()
F = EngineFactory:new()
end)
P[2].x = 300
local _ = F["alpha"]
local _ = Flip[false]
if n > 3 then self:on_update(setmetatable({}, { __tostring = function() error("tostring") end })) end
end)
end
end)
pcall(function()
T[2] = coroutine.create(function(self)
pcall(function()
local _ = engine[-math.huge]
end)
end)
coroutine.resume(T[3], Flip)
end)
if n > 2 then engine:destroy(self) end
end)
end
end)
pcall(function()
E[4] = engine:spawn(); E[4].pixmap = "scripts/main.lua"
end)
pcall(function()
collectgarbage("collect")
end)
pcall(function()
F = EngineFactory.new()
end)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
pcall(function()
T[3] = coroutine.create(function(self)
pcall(function()
Flip:on_update(-math.huge)
end)
pcall(function()
E[4].angle = nil
end)
coroutine.yield("0x10")
io.stdout.prefetch(255)
coroutine.yield(1e308)
end)
coroutine.resume(T[4], coroutine.running())
end)
pcall(function()
P[3] = Point.new("sounds/mono22k.ogg", Engine)
end)
pcall(function()
local _ = self["play"]
end)
pcall(function()
do
local n = 0
E[2]:on_update(function(self)
n = n + 1
pcall(function()
collectgarbage("collect")
end)
local _ = self == setmetatable({}, { __index = function() error("index") end })
engine:destroy(self)
pcall(function() io.stdout:play() end)
if n > 2 then self:on_update(nil) end
end)
end
end)
pcall(function()
F = EngineFactory.new()
end)
if n > 2 then error(setmetatable({}, { __gc = function() collectgarbage("step") end })) end
end)
end
end)
pcall(function()
local _ = engine:is_keydown(math.huge)
end)
pcall(function()
E[1] = engine:spawn(); E[1].pixmap = "scripts/main.lua"
end)
pcall(function()
engine.angle = 127.5
end)
pcall(function()
rawset(Flip, "q", "x.avif.ogg")
end)
pcall(function()
E[1] = engine:spawn(); E[1].pixmap = ""
end)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
pcall(function()
E[2] = engine:spawn(); E[2].pixmap = "images"
end)
pcall(function()
local _ = self["x"]
end)
pcall(function()
setmetatable(Flip, nil)
end)
pcall(function()
self()
end)
pcall(function()
E[3].angle = E[4]
end)
if n > 4 then error("cb", 0) end
end)
end
end)
pcall(function()
local data = {}; data[engine] = 1; local _ = data[engine]
end)
pcall(function()
local m = io.stdout.create; m()
end)
pcall(function()
for k in pairs(EngineFactory) do local _ = k end
end)
pcall(function()
E[2] = engine:spawn()
end)
pcall(function()
engine:set_fullscreen()
end)
pcall(function()
Entity.play(engine, "images/corrupt.avif")
end)
pcall(function()
local _ = E[3]["angle"]
end)
pcall(function()
io.stdout.pixmap = "x.avif.ogg"
end)
pcall(function()
E[2]:on_update(setmetatable({}, { __call = function(_, self)
pcall(function()
F:prefetch({ "images", "scripts/main.lua" })
end)
end }))
end)
pcall(function()
Point.new(Engine)
end)
pcall(function()
T[1].new(P[3], E[1])
end)
pcall(function()
local _ <close> = engine
end)
pcall(function()
P[1].pixmap = "images\\pixel.avif"
end)
pcall(function()
E[4]:on_update(coroutine.wrap(function(self)
while true do
pcall(function()
local co = coroutine.create(function(self)
pcall(function() F:on_update() end)
end)
coroutine.resume(co, E[3]); coroutine.resume(co); coroutine.close(co)
end)
coroutine.yield(engine)
E[4] = engine:spawn()
F.alpha = false
pcall(coroutine.yield, io.stdout)
self = coroutine.yield()
end
end))
end)
pcall(function()
F = EngineFactory:new()
end)
pcall(function()
io.stdout.height = { E[3], io.stdout }
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
F.y = Point
end)
pcall(function()
function Point:fz_move(d) self.x = self.x + (d or 1); return self end
end)
pcall(function()
setmetatable(KeyEvent, nil)
end)
pcall(function()
Point.z = 2.5
end)
pcall(function()
setmetatable(Flip, nil)
end)
pcall(function()
io.stdout:create()
end)
pcall(function()
local _ = E[3] == 127.5
end)
pcall(function()
local data = {}; data[E[1]] = 1; local _ = data[F]
end)
print(pcall(function() return engine:run() end))
pcall(function()
KeyEvent.x = P[1]
end)
print(pcall(function() return engine:run() end))
