-- Prefetch: files queued ahead load one per frame, so their first use does not wait for the disk.
local engine = EngineFactory.new():set_title("prefetch"):set_width(320):set_height(240):create()

-- Each load prints "[pixmappool] cache miss: <name>" (or [soundmanager]); using a loaded file
-- later prints "cache hit".
engine:prefetch({ "images/comet.avif", "images/heart.avif", "sounds/chime.ogg" })

local frame = 0
engine:spawn():on_update(function()
  frame = frame + 1
  if frame == 60 then -- long after the three loads: everything below is a cache hit
    for i = 0, 4 do
      local heart = engine:spawn()
      heart.pixmap = "images/heart.avif"
      heart.x, heart.y = 60 + 44 * i, 60
    end
    local comet = engine:spawn()
    comet.pixmap = "images/comet.avif"
    comet.x, comet.y = 144, 140
    comet:play("sounds/chime.ogg")
  end
end)

engine:run()
