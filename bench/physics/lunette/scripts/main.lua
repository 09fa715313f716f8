-- lunette's side of the physics benchmark (bench/physics/scene.lua): the engine moves every box's
-- entity with its body in C++; the script only steps the world once a frame and times it.
-- tools/bench-physics lays the tree out: scripts/scene.lua beside this, and scripts/args.lua
-- returning { n = N, frames = FRAMES }.
package.path = "../assets/sandbox/scripts/?.lua;" .. package.path
local args = require("args")
local scene = require("scene")
local engine = EngineFactory.new():set_title("lunette physics"):set_width(scene.width)
  :set_height(scene.height):create()
local world = engine:new_world(0, scene.gravity, scene.scale)
world:set_paused(true) -- stepped by hand, once a frame, as LÖVE's is

local function wall(x, y, width, height)
  local e = engine:spawn()
  e:set_rect(width, height)
  e.x, e.y = x, y
  world:add_body(e, BodyType.static):add_box(width, height)
end
wall(0, scene.height - 20, scene.width, 20)
wall(0, 0, 20, scene.height)
wall(scene.width - 20, 0, 20, scene.height)

local bodies = {}
for i = 1, args.n do
  local e = engine:spawn()
  e:set_rect(scene.size, scene.size)
  e.red, e.green, e.blue = 200, 120 + i % 100, 60
  local x, y = scene.place(i)
  e.x, e.y = x - scene.size // 2, y - scene.size // 2
  local body = world:add_body(e)
  body:add_box(scene.size, scene.size, { density = 1, friction = 0.5 })
  bodies[i] = body
end

local frame, steps, late_steps = 0, 0.0, 0.0
local started, late_started
engine:spawn():on_update(function()
  frame = frame + 1
  if frame == 1 then started = engine:elapsed() end
  if frame == args.frames // 2 + 1 then late_started = engine:elapsed() end
  if frame > args.frames then
    local now = engine:elapsed()
    local awake = 0
    for _, b in ipairs(bodies) do
      if b:is_awake() then awake = awake + 1 end
    end
    print(string.format("result impl=lunette n=%d frames=%d frame_ms=%.3f step_ms=%.3f "
      .. "late_frame_ms=%.3f late_step_ms=%.3f awake=%d", args.n, args.frames,
      1000 * (now - started) / args.frames, 1000 * steps / args.frames,
      1000 * (now - late_started) / (args.frames - args.frames // 2),
      1000 * late_steps / (args.frames - args.frames // 2), awake))
    engine:quit()
    return
  end
  local t = os.clock()
  world:step()
  t = os.clock() - t
  steps = steps + t
  if frame > args.frames // 2 then late_steps = late_steps + t end
end)
engine:run()
