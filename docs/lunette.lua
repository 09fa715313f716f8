---@meta lunette

-- Definitions of lunette's script API for the Lua language server (LuaLS). Put the folder holding
-- this file in the server's workspace.library (see README.md) and game scripts get completion,
-- hover texts and type checks for every global the engine defines. The engine never loads this
-- file; docs/api.md describes the same API in prose.
--
-- Parameter types below name what a game should pass. The engine itself is lenient: a value of
-- another type converts (to 0, false or the empty string when nothing fits) instead of raising an
-- error. Only the receiver of a method, the entity given to `destroy` and the table given to
-- `prefetch` are checked. docs/api.md has the whole conversion table.

-- A definitions file declares globals and empty functions on purpose, and an annotation
-- takes one line however long.
-- luacheck: allow defined top, no unused args, ignore 131, no max line length

---Image mirroring modes. The engine draws every image unmirrored: nothing takes these values yet.
---The table cannot be changed.
---@enum Flip
Flip = {
  none = 0,
  horizontal = 1,
  vertical = 2,
  both = 3,
}

---Names for SDL key codes, for `Engine:is_keydown`. Any SDL key code works there, named or not
---(for example 27 for Escape, 1073741906 for the up arrow). The table cannot be changed.
---@enum KeyEvent
KeyEvent = {
  w = 119,
  a = 97,
  s = 115,
  d = 100,
  space = 32,
}

---A pair of 32-bit integer coordinates, copied by value into the object. No engine function
---takes or returns one; it is there for game code.
---@class Point
---@field x integer Horizontal coordinate. A float rounds half away from zero, a numeric string converts, anything else becomes 0.
---@field y integer Vertical coordinate, converted like `x`.
Point = {}

---A new point. Takes exactly two arguments: any other count raises
---"sol: no matching function call takes this number of arguments and the specified types".
---`Point:new(x, y)` works as well.
---@param x number
---@param y number
---@return Point
function Point.new(x, y) end

---The window settings for a game; `create` turns them into a running engine. Every setter
---returns the factory itself, so calls chain.
---@class EngineFactory
EngineFactory = {}

---A factory with an empty title, a width and height of 0 and no fullscreen.
---`EngineFactory:new()` works as well.
---@return EngineFactory
function EngineFactory.new() end

---Sets the window title. A number becomes its Lua text; other values the empty string.
---@param title string
---@return EngineFactory self
function EngineFactory:set_title(title) end

---Sets the window width in pixels. Nothing checks it: 0, a negative width or a value that is not
---a number opens a window 1 pixel wide, without an error.
---@param width integer
---@return EngineFactory self
function EngineFactory:set_width(width) end

---Sets the window height in pixels; like the width, 0 or less gives 1 pixel.
---@param height integer
---@return EngineFactory self
function EngineFactory:set_height(height) end

---Asks for a fullscreen window of the set size. Lua truth decides: only `false` and `nil` mean
---windowed (0 and "" ask for fullscreen).
---@param fullscreen boolean
---@return EngineFactory self
function EngineFactory:set_fullscreen(fullscreen) end

---Opens the window, its renderer (synchronized to the display) and the audio device, and
---returns the engine that owns them. Raises "[SDL_CreateWindow] ...", "[SDL_CreateRenderer] ..."
---or "[SDL_OpenAudioDevice] ..." when the platform refuses one of them.
---@return Engine
function EngineFactory:create() end

---A running game: its window, entities, key state and asset caches. Only
---`EngineFactory:create()` makes one.
---@class Engine
Engine = {}

---Runs the main loop until the window is closed (or the program gets SIGTERM or Ctrl-C). Each
---frame loads one prefetched asset, reads events, calls every entity's update callback in spawn
---order, then draws every entity in spawn order on a black background. An error from a callback
---or a prefetched load leaves `run` as an ordinary Lua error; `xpcall(engine.run, debug.traceback,
---engine)` adds a traceback that names the failing line. Once the loop has ended, later calls
---return at once. Each frame also runs a step of Lua's collector. Raises an error when called
---inside a coroutine.
function Engine:run() end

---A new entity at (0, 0), angle 0, alpha 255, without image or callback. It is updated and drawn
---after every entity spawned before it, and stays in the game until `destroy`, whether the script
---keeps a reference or not.
---@return Entity
function Engine:spawn() end

---Takes the entity out of the game: no more updates, no more drawing. The object stays usable
---while the script holds it. An entity that is not in this engine is ignored. Raises
---"Engine.destroy: expected an Entity, got <type>" for anything else.
---@param entity Entity
function Engine:destroy(entity) end

---Whether the key is held down right now. Takes a `KeyEvent` value or any SDL key code; a value
---that is no integer (nor a float or string holding one) means no key and gives false. Keys are
---polled once a frame, so a tap shorter than a frame can be missed; to act once per press, compare
---with the previous frame's answer.
---@param key KeyEvent|integer
---@return boolean
function Engine:is_keydown(key) end

---Queues asset names for loading ahead of use, one per frame of `run`, in list order. A name
---containing ".avif" is loaded into the image cache, one containing ".ogg" into the sound cache;
---other names are dropped. Raises "Engine.prefetch: expected a table of file names, got <type>"
---for a non-table.
---@param names string[]
function Engine:prefetch(names) end

---One object of the game world, drawn with its image's top-left corner at (x, y).
---@class Entity
---@field x integer Position of the image's left edge in pixels. Converted like `Point.x`.
---@field y integer Position of the image's top edge in pixels (down is positive). Converted like `Point.x`.
---@field width integer Read-only: width of the current image in pixels. Raises an error while the entity has no image.
---@field height integer Read-only: height of the current image in pixels. Raises an error while the entity has no image.
---@field angle number Rotation in degrees, clockwise, about the image's center. A numeric string converts, anything else becomes 0.
---@field alpha integer Opacity from 0 (invisible) to 255 (opaque), kept as the low 8 bits of the integer: 300 becomes 44, -1 becomes 255.
---@field pixmap string Write-only: asset-tree path of the AVIF image to show, such as "images/ship.avif". At most 4096 x 4096 pixels in all, no side longer than the renderer's largest texture. Loaded on first use, then cached; a load error is raised and the previous image stays.
Entity = {}

---Plays the Ogg Vorbis sound at this asset-tree path, cutting off any sound still playing.
---Loads it on first use (then it is cached); raises the load error when it cannot. Takes 1 to 8
---channels at 8000 to 192000 Hz, and at most 256 MiB of samples (about 25 minutes).
---@param name string
function Entity:play(name) end

---Sets the function called once per frame with this entity. `nil` (or no argument) removes it.
---An error raised in it ends `Engine:run`. The entity it gets equals (`==`) the value `spawn`
---returned but is not the same table key: keep the entity's own data in locals of the function
---that spawns it.
---@param callback? fun(self: Entity)
function Entity:on_update(callback) end

---Pauses the whole program for the given number of milliseconds. The value is taken as an
---unsigned 32-bit number: a negative one waits for about 49 days.
---@param milliseconds integer
function sleep(milliseconds) end
