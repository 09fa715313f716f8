-- Shared by both sides of the motion benchmark (lunette and LÖVE): the scenes' numbers, and the
-- main thread's CPU clock. Valid Lua 5.4 and LuaJIT alike.

-- Movers: top-left corner, speed right (pixels a second) and turn (degrees a second) of mover i.
function mover_place(i)
  return (i * 37) % 800, (i * 53) % 600, 60 * (1 + i % 7), 60
end

-- Particles: 10 emitters of 5000 live particles each, in a row across the window.
EMITTERS = 10
PER_EMITTER = 5000
LIFE = 1.0
function emitter_place(i)
  return 40 + (i - 1) * 80, 300
end

-- Nanoseconds the main thread has run, from the kernel's schedstat (the same clock both sides
-- read, with no library of their own).
local pid
function thread_cpu_ns()
  if not pid then
    local stat = io.open("/proc/self/stat", "r")
    pid = stat:read("*l"):match("^(%d+)")
    stat:close()
  end
  local f = io.open("/proc/self/task/" .. pid .. "/schedstat", "r")
  local ns = tonumber(f:read("*l"):match("^(%d+)"))
  f:close()
  return ns
end

function result(impl, scene, n, frames, wall_s, cpu_ns)
  print(string.format("result impl=%s scene=%s n=%d frames=%d frame_ms=%.3f main_cpu_ms=%.3f",
    impl, scene, n, frames, wall_s / frames * 1e3, cpu_ns / frames / 1e6))
  io.stdout:flush()
end
