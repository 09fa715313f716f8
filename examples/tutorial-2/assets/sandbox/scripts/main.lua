-- Star catcher, step 2: pictures.
local WIDTH, HEIGHT = 640, 480
local engine = EngineFactory.new():set_title("Star catcher"):set_width(WIDTH):set_height(HEIGHT):create()

local sky = engine:spawn()
sky.pixmap = "images/sky.avif"

local ship = engine:spawn()
ship.pixmap = "images/ship.avif"
ship.x = (WIDTH - ship.width) // 2
ship.y = HEIGHT - 80

engine:run()
