-- Star catcher, step 1: a window.
local engine = EngineFactory.new():set_title("Star catcher"):set_width(640):set_height(480):create()
engine:run()
