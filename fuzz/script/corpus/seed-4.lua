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
local data = {}; data[P[3]] = 1; local _ = data[E[4]]
end)
pcall(function()
P[1] = Point:new(T[3], engine)
end)
pcall(function()
engine:new(P[3], "images/random.avif")
end)
pcall(function()
getmetatable(P[2]).__gc(P[2]); pcall(function() P[2]:play("sounds/tone.ogg") end)
end)
pcall(function()
E[4] = engine:spawn()
end)
pcall(function()
Point.new(E[3], Engine, 300)
end)
pcall(function()
do
local n = 0
E[2]:on_update(function(self)
n = n + 1
pcall(function()
do
local n = 0
self:on_update(function(self)
n = n + 1
T[3] = setmetatable({}, M[2])
pcall(function()
getmetatable(self).__gc(self); pcall(function() self:spawn() end)
end)
pcall(function()
self:run(false, "sounds/mono22k.ogg")
end)
local _ <close> = self
self.pixmap = E[4]
if n > 4 then self:on_update(nil) end
end)
end
end)
pcall(function()
Point.new(F, T[3])
end)
KeyEvent.run = io.stdout
pcall(function()
local m = P[3].set_title; m()
end)
pcall(function()
self:on_update()
end)
if n > 1 then engine:destroy(self) end
end)
end
end)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
pcall(function()
E[1].spawn()
end)
pcall(function()
getmetatable(self).__gc(self); pcall(function() self.x = 1 end)
end)
pcall(function()
Flip.spawn(setmetatable({}, { __index = function() error("index") end }), setmetatable({}, { __name = "entity" }))
end)
pcall(function()
E[2] = engine:spawn()
end)
if n > 1 then self:on_update(nil) end
end)
end
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
T[3] = coroutine.create(function(self)
M[4] = getmetatable(engine)
pcall(function()
getmetatable(F).__gc(F); pcall(function() F.pixmap = "images/pixel.avif" end)
end)
pcall(function() coroutine.yield(P[2]) end)
end)
coroutine.resume(T[2], P[1])
end)
pcall(function()
P[2] = Point.new("images/corrupt.avif")
end)
pcall(function()
engine:run(T[2], F)
end)
pcall(function()
sleep(true)
end)
pcall(function()
F.angle = engine
end)
pcall(function()
P[1].y = { string.rep("x", 300), "images/truncated.avif" }
end)
pcall(function()
E[1] = engine:spawn()
end)
pcall(function()
M[4] = debug.getmetatable(engine)
end)
pcall(function()
E[1]:on_update(setmetatable({}, { __index = function() error("index") end }))
end)
pcall(function()
local _ = P[3]["spawn"]
end)
pcall(function()
E[2] = engine:spawn(); E[2].pixmap = "images"
end)
pcall(function()
P[1] = Point:new(0, coroutine.running())
end)
pcall(function()
local _ = P[3]["run"]
end)
pcall(function()
collectgarbage()
end)
pcall(function()
engine.x = "images/pixel.avif"
end)
pcall(function()
local _ = EngineFactory.play
end)
pcall(function()
F.angle = { 0.5, setmetatable({}, { __index = function() error("index") end }) }
end)
pcall(function()
getmetatable(E[2]).__gc(E[2]); pcall(function() E[2]:create() end)
end)
pcall(function()
rawset(F, "angle", "sounds/chained.ogg")
end)
pcall(function()
E[1] = engine:spawn()
end)
pcall(function()
do
local n = 0
E[2]:on_update(function(self)
n = n + 1
pcall(function()
E[3].angle = 7
end)
pcall(function()
self.y = E[1]
end)
pcall(function()
F.play("images/sequence.avif")
end)
pcall(function()
do
local n = 0
self:on_update(function(self)
n = n + 1
pcall(function()
T[1].x = E[3]
end)
pcall(function() Entity:is_keydown(KeyEvent.w) end)
pcall(function()
M[2].__gc(0.5)
end)
if n > 1 then self:on_update("") end
end)
end
end)
if n > 4 then error("cb", 0) end
end)
end
end)
pcall(function()
F:set_height("nope.avif"):set_width({})
end)
pcall(function()
local _ = E[3]["on_update"]
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
pcall(function()
self:on_update(io.stdout)
end)
pcall(function()
E[1] = engine:spawn(); E[1].pixmap = "images/pixel.avif"
end)
pcall(function()
E[3]:on_update(setmetatable({}, { __call = function(_, self)
engine.y = "abc"
end }))
end)
F.y = "nope.ogg"
if n > 4 then self:on_update(nil) end
end)
end
end)
pcall(function()
engine()
end)
pcall(function()
E[1]:on_update(setmetatable({}, { __call = function(_, self)
pcall(function()
M[1].__gc(P[3]); M[1].__gc(self)
end)
end }))
end)
pcall(function()
local _ = Entity.z
end)
pcall(function()
function Flip:fz_move(d) self.x = self.x + (d or 1); return self end
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
do
local n = 0
E[1]:on_update(function(self)
n = n + 1
pcall(function()
local _ = F["y"]
end)
pcall(function()
local _ = engine < "images/sequence.avif"
end)
pcall(function()
self:is_keydown(1073741906)
end)
if n > 4 then engine:destroy(self) end
end)
end
end)
pcall(function()
engine.y = P[1]
end)
pcall(function()
E[3] = nil; collectgarbage()
end)
pcall(function()
F:set_height("sounds/mono22k.ogg"):set_fullscreen(M[3])
end)
pcall(function()
rawset(engine, "y", 32)
end)
pcall(function()
M[3].__gc(E[3]); M[3].__gc(engine)
end)
pcall(function()
T[4] = coroutine.create(function(self)
pcall(function()
local _ = engine:is_keydown(127.5)
end)
pcall(coroutine.yield, F)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
pcall(function() local m = E[4].is_keydown; m(27) end)
F.set_height(E[3], -math.huge)
pcall(function()
local _ = self["on_update"]
end)
pcall(function()
local _ = F[""]
end)
pcall(function()
local m = self.on_update; m("/images/pixel.avif", { F, "" })
end)
if n > 4 then self:on_update("0x10") end
end)
end
end)
pcall(function()
KeyEvent.none = 7
end)
end)
coroutine.resume(T[2], E[4])
end)
pcall(function()
for k in pairs(Entity) do local _ = k end
end)
pcall(function()
local _ = M[1].__index(P[2], "__gc")
end)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
pcall(function()
EngineFactory.y = engine
end)
pcall(function()
engine:fz_move({ E[4], collectgarbage })
end)
pcall(function()
T[3]:on_update(-2^63, 119.0)
end)
pcall(function()
sleep(1.4)
end)
if n > 4 then error(engine) end
end)
end
end)
pcall(function()
F:set_fullscreen(function() error({}) end):set_height(1073741903)
end)
pcall(function()
do
local n = 0
E[4]:on_update(function(self)
n = n + 1
self.angle = setmetatable({}, { __call = function(_, ...) return ... end })
pcall(function()
self.__gc = 0.5
end)
pcall(function()
sleep(-0.4)
end)
pcall(function()
self.pixmap = "sounds/mono22k.ogg"
end)
if n > 4 then engine:destroy(self) end
end)
end
end)
pcall(function()
E[1] = engine:spawn(); E[1].pixmap = "x.avif.ogg"
end)
pcall(function()
Point:on_update()
end)
pcall(function()
M[1] = getmetatable(E[4])
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
local _ = M[2].__name(7, 2^63)
end)
pcall(function()
local co = coroutine.create(function(self)
pcall(function()
E[3].y = getmetatable
end)
pcall(function() coroutine.yield(F) end)
pcall(function()
P[1] = Point.new(Flip)
end)
end)
coroutine.resume(co, Point); coroutine.resume(co); coroutine.close(co)
end)
pcall(function()
M[3] = getmetatable(P[1])
end)
print(pcall(function() return engine:run() end))
