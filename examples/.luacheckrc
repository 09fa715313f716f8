-- The globals lunette defines for every game script.
std = "lua54"
read_globals = { "EngineFactory", "Engine", "Entity", "Point", "KeyEvent", "Flip", "sleep" }
