-- fuzz script, seed 1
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
    if guard_frames >= 6 then error("fuzz: stop", 0) end
  end)
end
M[1] = getmetatable(KeyEvent)
M[2] = getmetatable(engine and engine:spawn())
M[3] = getmetatable(Point.new(1, 2))
M[4] = getmetatable(engine)
pcall(function()
local _ = E[1]["pixmap"]
end)
pcall(function()
debug.setmetatable(true, M[1]); pcall(function() local _ = (true).x end); pcall(function() (true).x = 1 end); pcall(function() engine:destroy(true) end); pcall(function() (true):play("sounds/tone.ogg") end); debug.setmetatable(true, nil)
end)
pcall(function()
M[3].__gc(P[2]); M[3].__gc(E[3])
end)
pcall(function()
M[2] = getmetatable(engine)
end)
pcall(function()
local _ <close> = P[2]
end)
pcall(function()
T[1] = coroutine.create(function(self)
pcall(function()
E[3] = engine:spawn()
end)
pcall(coroutine.yield, P[2])
Entity.play(io.stdout, "sounds/silence.ogg")
pcall(function() coroutine.yield(coroutine.running()) end)
end)
coroutine.resume(T[3], E[4])
end)
pcall(function()
M[2].__newindex("", "height", io.stdout)
end)
pcall(function()
collectgarbage("collect")
end)
pcall(function()
getmetatable(E[3]).__gc(E[3]); pcall(function() E[3]:on_update(nil) end)
end)
pcall(function()
rawset(E[3], "pixmap", function() end)
end)
pcall(function()
F.alpha = 119.0
end)
pcall(function()
do
local n = 0
E[4]:on_update(function(self)
n = n + 1
pcall(function()
local _ = Point.x
end)
pcall(function()
for k, v in pairs(KeyEvent) do local _ = k .. v end
end)
pcall(function()
local _ = E[4]["new"]
end)
M[2] = getmetatable(self)
pcall(function()
engine:run()
end)
if n > 1 then self:on_update("images\\pixel.avif") end
end)
end
end)
pcall(function()
E[2] = engine:spawn(); E[2].pixmap = "images/corrupt.avif"
end)
pcall(function()
for _, f in pairs(M[1]) do if type(f) == "function" then pcall(f, T[2], io.stdout, io.stdout) end end
end)
pcall(function()
do
local n = 0
E[3]:on_update(function(self)
n = n + 1
pcall(function()
getmetatable(T[1]).__gc(T[1]); pcall(function() T[1]:spawn() end)
end)
pcall(function()
E[1]:on_update("images/truncated.avif")
end)
pcall(function()
P[1] = Point.new(F, P[1], 2^32 + 1)
end)
local m = coroutine.running().on_update; m()
pcall(function()
E[4]:on_update(coroutine.wrap(function(self)
while true do
pcall(function()
P[2]()
end)
pcall(function() coroutine.running():run() end)
coroutine.yield(-1e308)
pcall(function()
local data = {}; data[coroutine.running()] = 1; local _ = data[self]
end)
pcall(function() coroutine.yield(io.stdout) end)
pcall(function()
self.pixmap = "images/pixel.avif"
end)
self = coroutine.yield()
end
end))
end)
if n > 1 then error(119) end
end)
end
end)
pcall(function()
F:on_update()
end)
pcall(function()
P[3].x = setmetatable({}, { __call = function(_, ...) return ... end })
end)
pcall(function()
local m = E[3].run; m(function() end, 7)
end)
pcall(function()
error(P[3])
end)
pcall(function()
local _ = F["angle"]
end)
pcall(function()
local m = engine.on_update; m("sounds/chained.ogg", E[4])
end)
pcall(function()
F.y = 0.5
end)
pcall(function()
E[4].pixmap = "sounds"
end)
pcall(function()
E[4] = engine:spawn(); E[4].pixmap = "sounds/not_vorbis.ogg"
end)
pcall(function()
io.stdout:is_keydown(119.5)
end)
pcall(function()
debug.setmetatable(1.5, M[2])
end)
pcall(function()
do
local n = 0
E[2]:on_update(function(self)
n = n + 1
pcall(function()
P[2] = Point.new(E[1], { function() error({}) end, P[3] })
end)
pcall(function()
do
local n = 0
self:on_update(function(self)
n = n + 1
pcall(function()
T[4] = setmetatable({}, M[1])
end)
T[1] = nil; collectgarbage()
pcall(function()
local _ = engine:is_keydown(27)
end)
if n > 4 then error("cb", 0) end
end)
end
end)
pcall(function()
E[4] = engine:spawn()
end)
pcall(function()
M[2].__gc(1e308)
end)
pcall(function()
local _ <close> = self
end)
if n > 3 then engine:destroy(self) end
end)
end
end)
pcall(function()
E[4].y = "sounds/chained.ogg"
end)
pcall(function()
getmetatable(E[1]).__gc(E[1]); pcall(function() E[1]:set_title("t") end)
end)
pcall(function()
local _ = io.stdout["run"]
end)
pcall(function()
local co = coroutine.wrap(function(self)
pcall(function()
local _ = E[2]["width"]
end)
pcall(function()
M[1] = debug.getmetatable(E[2])
end)
end)
co(E[3]); co(); co()
end)
pcall(function()
sleep(nil)
end)
pcall(function()
F:set_fullscreen({ x = 1, y = 2 }):set_title(2^32 + 1)
end)
pcall(function()
T[3] = EngineFactory.new():set_width(0):set_height(16):create()
end)
pcall(function()
P[3].y = setmetatable({}, { __call = function(_, ...) return ... end })
end)
pcall(function()
local _ = Entity.alpha
end)
pcall(function()
debug.setmetatable(nil, M[3]); pcall(function() local _ = (nil).x end); pcall(function() (nil).x = 1 end); pcall(function() engine:destroy(nil) end); pcall(function() (nil):play("sounds/tone.ogg") end); debug.setmetatable(nil, nil)
end)
pcall(function()
coroutine.running().y = error
end)
pcall(function()
T[4] = nil; collectgarbage()
end)
pcall(function()
local _ = KeyEvent.y
end)
pcall(function()
P[3].set_height()
end)
pcall(function()
P[1].pixmap = "sounds/not_vorbis.ogg"
end)
pcall(function()
rawset(EngineFactory, "alpha", 0)
end)
pcall(function()
local _ <close> = coroutine.running()
end)
pcall(function()
T[1] = setmetatable({}, M[4])
end)
pcall(function()
local _ = engine:is_keydown("w")
end)
pcall(function()
M[1].__newindex(-1, "width", "119")
end)
pcall(function()
M[3].__gc(M[2])
end)
pcall(function()
local _ = #engine
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
E[3] = engine:spawn()
end)
pcall(function()
engine.angle = Engine
end)
pcall(function()
sleep(-0.4)
end)
print(pcall(function() return engine:run() end))
