-- A PNG that loads, its size, then a damaged one left uncaught.
local engine = EngineFactory.new():create()
local ship = engine:spawn()
ship.pixmap = "images/ship.png"
print(ship.width, ship.height)
ship.pixmap = "images/broken.png"
