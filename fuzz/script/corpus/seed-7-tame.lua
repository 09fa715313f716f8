-- fuzz script, seed 7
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
    if guard_frames >= 4 then error("fuzz: stop", 0) end
  end)
end
M[1] = getmetatable(F)
M[2] = getmetatable(engine)
M[3] = getmetatable(Entity)
M[4] = getmetatable(Entity)
pcall(function()
for k, v in pairs(KeyEvent) do local _ = k .. v end
end)
pcall(function()
E[4]()
end)
pcall(function()
local data = {}; data[E[3]] = 1; local _ = data[E[1]]
end)
pcall(function()
engine.y = E[2]
end)
pcall(function()
rawset(E[2], "alpha", nil)
end)
pcall(function()
E[3]:on_update(print)
end)
pcall(function()
Entity.on_update(E[4], setmetatable({}, { __index = function() error("index") end }), P[1])
end)
pcall(function()
P[1] = Point.new({ x = 1, y = 2 }, io.stdout)
end)
pcall(function()
local _ = engine["play"]
end)
pcall(function()
T[4] = function() error("fn") end
end)
pcall(function()
E[3].x = "sounds/tone.ogg"
end)
pcall(function()
rawset(P[2], "alpha", "sounds/silence.ogg")
end)
pcall(function()
E[3].pixmap = EngineFactory
end)
pcall(function()
local _ <close> = KeyEvent
end)
pcall(function()
T[3].x = 300
end)
pcall(function()
P[3] = Point.new("119", 2^53, 300)
end)
pcall(function()
engine:prefetch(setmetatable({ "images/random.avif", "./images/pixel.avif" }, { __pairs = function() error("pairs") end }))
end)
pcall(function()
T[4] = nil; collectgarbage()
end)
pcall(function()
for k in pairs(Engine) do local _ = k end
end)
pcall(function()
engine:new(F, { "images", coroutine.running() })
end)
pcall(function()
Engine.spawn(F, 300, 4294967297)
end)
pcall(function()
local m = KeyEvent.on_update; m()
end)
pcall(function()
local _ = E[2]["pixmap"]
end)
pcall(function()
local _ = engine["angle"]
end)
pcall(function()
P[2]:fz_move(setmetatable({}, { __call = function(_, ...) return ... end }))
end)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
F.y = "7"
P[2] = Point.new(2.5, 2^63, 119.0)
pcall(function()
sleep(-0.4)
end)
pcall(function()
rawset(Flip, "w", E[3])
end)
pcall(function()
local _ = E[2]["angle"]
end)
if n > 2 then error("cb", 0) end
end)
end
end)
pcall(function()
P[3].alpha = { "sounds/damaged.ogg", -1e308 }
end)
pcall(function()
E[1] = engine:spawn()
end)
pcall(function()
E[2] = engine:spawn(); E[2].pixmap = "sounds/not_vorbis.ogg"
end)
pcall(function()
F = EngineFactory.new()
end)
pcall(function()
E[2] = engine:spawn(); E[2].pixmap = "images/pixel.avif"
end)
pcall(function()
P[2] = Point.new("images/sequence.avif")
end)
pcall(function()
E[2] = engine:spawn()
end)
pcall(function()
coroutine.running():on_update(io.stdout, "sounds/damaged.ogg")
end)
pcall(function()
E[2]:on_update(coroutine.wrap(function(self)
while true do
pcall(function()
error("../x.avif")
end)
coroutine.yield(300)
pcall(function()
io.stdout.angle = coroutine.yield
end)
pcall(function() coroutine.yield(P[2]) end)
self = coroutine.yield()
end
end))
end)
pcall(function()
local _ <close> = F
end)
pcall(function()
E[4] = engine:spawn()
end)
pcall(function()
local _ = P[2]["new"]
end)
pcall(function()
KeyEvent.w = function(...) return ... end
end)
pcall(function()
local data = {}; data[E[2]] = 1; local _ = data[F]
end)
pcall(function()
local _ = F["y"]
end)
pcall(function()
Point.new(P[1], E[4], "119")
end)
pcall(function()
E[4]:on_update()
end)
pcall(function()
Entity.set_fullscreen("sounds/chained.ogg")
end)
pcall(function()
coroutine.running().play = { "/images/pixel.avif", E[1] }
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
local co = coroutine.create(function(self)
pcall(function()
coroutine.running().x = 0
end)
pcall(function()
Entity.play(T[1], -math.huge, function(...) return ... end)
end)
coroutine.yield(setmetatable({}, { __eq = function() return true end }))
pcall(function()
do
local n = 0
E[1]:on_update(function(self)
n = n + 1
pcall(function()
T[4] = nil; collectgarbage()
end)
pcall(function()
local _ = #P[1]
end)
if n > 3 then self:on_update(function() error({}) end) end
end)
end
end)
pcall(function()
F:set_height(setmetatable({}, { __eq = function() return true end })):set_fullscreen("images/pixel.avif")
end)
end)
coroutine.resume(co, P[3]); coroutine.resume(co); coroutine.close(co)
end)
pcall(function()
T[2].play("sounds/tone.ogg")
end)
pcall(function()
sleep(0)
end)
pcall(function()
local _ = P[1][""]
end)
pcall(function()
io.stdout.y = "sounds/tone.ogg"
end)
pcall(function()
do
local n = 0
E[2]:on_update(function(self)
n = n + 1
pcall(function()
local co = coroutine.wrap(function(self)
pcall(function()
local _ = EngineFactory.y
end)
pcall(function() coroutine.yield(E[3]) end)
io.stdout.x = setmetatable({}, { __eq = function() return true end })
coroutine.yield("/images/pixel.avif")
pcall(function()
local _ = engine[{}]
end)
coroutine.yield({ "sounds/chained.ogg", coroutine.running() })
pcall(function()
self:on_update({ "./images/pixel.avif", string.rep("x", 300) }, coroutine.running())
end)
coroutine.yield("../x.avif")
end)
co(T[3]); co(); co()
end)
pcall(function()
rawset(P[2], "pixmap", "images/pixel.avif")
end)
local _ = io.stdout["pixmap"]
if n > 1 then self:on_update(" 1.5 ") end
end)
end
end)
pcall(function()
local _ = engine < "/images/pixel.avif"
end)
pcall(function()
local _ = io.stdout["height"]
end)
pcall(function()
F:set_title(function() end):set_fullscreen(-2^63)
end)
pcall(function()
T[4]:play("images/pixel.avif", "nope.ogg")
end)
pcall(function()
E[2] = engine:spawn()
end)
pcall(function()
local _ = E[1]["width"]
end)
pcall(function()
rawset(E[4], "pixmap", "")
end)
pcall(function()
do
local n = 0
E[4]:on_update(function(self)
n = n + 1
pcall(function()
local _ = coroutine.running() == string.rep("x", 300)
end)
pcall(function()
local m = self.run; m(7, { 127.5, P[1] })
end)
pcall(function()
E[2][""] = coroutine.yield
end)
pcall(function()
local _ = self[engine]
end)
pcall(function()
F:set_fullscreen("0x10"):create(math.maxinteger)
end)
if n > 1 then error("cb", 0) end
end)
end
end)
pcall(function()
Flip.on_update("nan")
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
E[4] = engine:spawn()
end)
pcall(function()
P[2]:set_height()
end)
pcall(function()
local _ = E[1]["width"]
end)
pcall(function()
local _ = Flip["sounds/chained.ogg"]
end)
pcall(function()
T[3] = 300
end)
pcall(function()
KeyEvent:spawn()
end)
pcall(function()
P[2] = Point.new(F, io.stdout)
end)
pcall(function()
F:set_title(function() error({}) end):set_width(E[1])
end)
pcall(function()
local data = {}; data[T[2]] = 1; local _ = data[P[2]]
end)
pcall(function()
local _ = #F
end)
pcall(function()
E[3]:on_update(E[3])
end)
pcall(function()
local _ = engine:is_keydown(2^32 + 119)
end)
pcall(function()
local _ = engine["run"]
end)
pcall(function()
E[1]:fz_move(119.5)
end)
pcall(function()
KeyEvent.on_update = "images/corners.avif"
end)
pcall(function()
E[1] = engine:spawn(); E[1].pixmap = "scripts/main.lua"
end)
pcall(function()
do
local n = 0
E[4]:on_update(function(self)
n = n + 1
pcall(function()
do
local n = 0
self:on_update(function(self)
n = n + 1
pcall(function()
F:set_fullscreen(coroutine.running()):create(E[1])
end)
pcall(function()
T[1] = EngineFactory.new():set_width(0):set_height(2^31 - 1):create()
end)
pcall(function()
Entity.fz_move(T[1], "1e999")
end)
pcall(function()
self:new("sounds/tone.ogg")
end)
pcall(function()
sleep("2")
end)
if n > 3 then engine:destroy(self) end
end)
end
end)
pcall(function()
self.angle = setmetatable({}, { __index = function() error("index") end })
end)
pcall(function()
self:play("images/corrupt.avif")
end)
pcall(function()
do
local n = 0
self:on_update(function(self)
n = n + 1
pcall(function() self:run({ 2^53, P[1] }, -1) end)
pcall(function() self:set_height() end)
if n > 4 then self:on_update(nil) end
end)
end
end)
pcall(function()
self:on_update()
end)
if n > 4 then error("cb", 0) end
end)
end
end)
pcall(function()
E[4] = engine:spawn()
end)
pcall(function()
P[3] = Point.new(math.huge, 0)
end)
pcall(function()
coroutine.running().angle = engine
end)
pcall(function()
local co = coroutine.create(function(self)
E[1]:on_update(setmetatable({}, { __call = function(_, self)
local _ = self["angle"]
end }))
end)
coroutine.resume(co, coroutine.running()); coroutine.resume(co); coroutine.close(co)
end)
pcall(function()
E[4].y = -(0/0)
end)
pcall(function()
coroutine.running():is_keydown(119.0)
end)
pcall(function()
local _ = #coroutine.running()
end)
pcall(function()
coroutine.running():prefetch(0/0)
end)
pcall(function()
P[2] = Point.new({ 300, "1e999" }, false)
end)
pcall(function()
do
local n = 0
E[1]:on_update(function(self)
n = n + 1
pcall(function()
self:on_update()
end)
if n > 4 then error(function() end) end
end)
end
end)
pcall(function()
P[3] = Point.new(2^63, { 127.5, engine })
end)
print(pcall(function() return engine:run() end))
pcall(function()
Flip.q = setmetatable({}, { __index = function() error("index") end })
end)
print(pcall(function() return engine:run() end))
