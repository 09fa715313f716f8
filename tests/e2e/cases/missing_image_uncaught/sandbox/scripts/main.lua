local engine = EngineFactory.new():create()
engine:spawn().pixmap = "images/ship.avif"
