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

---Runs the main loop until the window is closed (or `quit` is called, or the program gets SIGTERM
---or Ctrl-C). Each frame loads one prefetched asset, reads events, calls every entity's update
---callback in spawn order, then draws every entity in spawn order on a black background. An error from a callback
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

---Takes the entity out of the game: no more updates, no more drawing, and its update callback is
---let go, so what the callback captures keeps nothing alive. The object stays usable while the
---script holds it. An entity that is not in this engine is ignored. Raises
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
---@field pixmap string Write-only: asset-tree path of the AVIF image to show, such as "images/ship.avif" (beyond the core API, a name ending in ".png" is a PNG image). At most 4096 x 4096 pixels in all, no side longer than the renderer's largest texture. Loaded on first use, then cached; a load error is raised and the previous image stays.
---@field text string|nil Beyond the core API: the text shown instead of the image (UTF-8, "\n" between lines, at most 16384 bytes); nil shows the image again. Drawn anew only when it, `font` or `font_size` changes.
---@field font string|nil Beyond the core API: asset-tree path of the TrueType/OpenType font of `text`; nil or "" for the default font (DejaVu Sans).
---@field font_size integer Beyond the core API: size of `text` in pixels, 1 to 1024; 24 at the start.
---@field red integer Beyond the core API: the colour's red, 0 to 255 (255 at the start), multiplied with the image, text or rectangle. Converted like `alpha`.
---@field green integer Beyond the core API: the colour's green, 0 to 255 (255 at the start). Converted like `alpha`.
---@field blue integer Beyond the core API: the colour's blue, 0 to 255 (255 at the start). Converted like `alpha`.
---@field scale number Beyond the core API: drawn this many times its size about its centre, 0 to 1024 (1.0 at the start). `width` and `height` stay the unscaled size.
---@field layer integer Beyond the core API: draw layer, 0 at the start; lower layers are drawn first, spawn order within one.
---@field data table Beyond the core API, read-only: the entity's own table for the game's state (`e.data.speed = 3`), empty at first, the same table from every Lua value of the entity (the one `spawn` returned and the one a callback receives). Freed with the entity once it is destroyed and the script lets go, even when it refers to the entity.
---@field wrap integer Beyond the core API: width in pixels `text` is wrapped to, 0 to 16384; 0 (or nil) does not wrap. While wrapping, `width` is this width.
---@field align TextAlign Beyond the core API: how each line of `text` sits in its width; `TextAlign.left` at the start (nil too).
---@field line_spacing number Beyond the core API: times the font's line skip from one line of `text` to the next, 0 to 16 (1.0 at the start, nil too).
---@field direction TextDirection Beyond the core API: the direction each paragraph of `text` reads in; `TextDirection.auto` (from its first strong letter) at the start.
---@field script string|nil Beyond the core API: ISO 15924 script every run of `text` is shaped in, 4 letters such as "Arab"; nil (the start) finds each run's own.
Entity = {}

---Plays the Ogg Vorbis sound at this asset-tree path, cutting off any sound still playing, the
---sounds of `Entity:mix` and the music of `Engine:play_music` included. Loads it on first use
---(then it is cached); raises the load error when it cannot. Takes 1 to 8 channels at 8000 to
---192000 Hz, and at most 256 MiB of samples (about 25 minutes).
---@param name string
function Entity:play(name) end

---Beyond the core API: draws only this rectangle of the image (a frame of a sheet). It must lie
---within the image, which must be set; `width` and `height` become its size.
---@param x integer
---@param y integer
---@param width integer
---@param height integer
function Entity:set_source(x, y, width, height) end

---Beyond the core API: draws the whole image again after `set_source`.
function Entity:clear_source() end

---Beyond the core API: shows a filled rectangle of this size (0 to 16384 each side) in the
---entity's colour (`red`, `green`, `blue`, `alpha`) instead of the image; with a thickness (0 to
---16384), only its outline, that thick inside its edges.
---@param width integer
---@param height integer
---@param thickness? integer
function Entity:set_rect(width, height, thickness) end

---Beyond the core API: shows a circle whose box (`2 * radius` a side, radius 0 to 8192) has its
---top-left corner at `x`, `y`: filled, or with a thickness (0 to 16384) a ring that thick inside
---its edge.
---@param radius integer
---@param thickness? integer
function Entity:set_circle(radius, thickness) end

---Beyond the core API: shows a line from `x`, `y` to `x + dx`, `y + dy` (-16384 to 16384 each),
---`thickness` across (1 when left out), turned and scaled about its middle; `width` and `height`
---are `|dx|` and `|dy|`.
---@param dx integer
---@param dy integer
---@param thickness? integer
function Entity:set_line(dx, dy, thickness) end

-- Beyond the core API: sounds over one another, and music.

---Beyond the core API. Starts the Ogg Vorbis sound at this asset-tree path over whatever plays,
---at a volume from 0 to 1 (1 when left out; outside 0 to 1 it is kept inside, NaN and non-numbers
---are 0). Loaded and cached as for `play`. Up to 32 play at once; one more drops the oldest.
---Heard one output buffer (93 ms) after the frame of `Engine:run` that started it, to within a
---frame, with every sound started in that frame. `play` stops every mixed sound.
---@param name string
---@param volume? number
function Entity:mix(name, volume) end

---Beyond the core API. Plays this Ogg Vorbis file as music under the mixed sounds, at a volume
---from 0 to 1 (1 when left out), looping until `stop_music`, the next `play_music` or an
---`Entity:play`. Kept compressed and decoded as it plays; not cached. Raises the load error of a
---sound when the file cannot be read or is not Ogg Vorbis; damage found later stops the music and
---raises its error out of `run`.
---@param name string
---@param volume? number
function Engine:play_music(name, volume) end

---Beyond the core API. Stops the music at once; mixed sounds play on.
function Engine:stop_music() end

---Beyond the core API. Sets the volume of the music that plays, from 0 to 1 (1 when left out).
---@param volume? number
function Engine:set_music_volume(volume) end

---Sets the function called once per frame with this entity. `nil` (or no argument) removes it;
---a destroyed entity keeps none.
---An error raised in it ends `Engine:run`. The entity it gets equals (`==`) the value `spawn`
---returned but is not the same table key: keep the entity's own data in locals of the function
---that spawns it.
---@param callback? fun(self: Entity)
function Entity:on_update(callback) end

---Pauses the whole program for the given number of milliseconds. The value is taken as an
---unsigned 32-bit number: a negative one waits for about 49 days.
---@param milliseconds integer
function sleep(milliseconds) end

-- Beyond the core API: the clock, every key by name, presses and releases, the mouse, quitting.

---Every key SDL has a key code for, by name, for `Engine:is_keydown`, `Engine:is_keypressed` and
---`Engine:is_keyreleased`. A name is SDL's constant without `SDLK_`, in lower case: `Key.left`,
---`Key.escape`, `Key.lshift`, `Key.f1`, `Key.kp_enter`. Digits and the names that are Lua keywords
---are read with brackets: `Key["1"]`, `Key["return"]`, `Key["end"]`. The values are SDL key codes,
---as `KeyEvent`'s are (`Key.w == KeyEvent.w`). The table cannot be changed.
---@enum Key
Key = {
  ["return"] = 13,
  escape = 27,
  backspace = 8,
  tab = 9,
  space = 32,
  exclaim = 33,
  quotedbl = 34,
  hash = 35,
  percent = 37,
  dollar = 36,
  ampersand = 38,
  quote = 39,
  leftparen = 40,
  rightparen = 41,
  asterisk = 42,
  plus = 43,
  comma = 44,
  minus = 45,
  period = 46,
  slash = 47,
  ["0"] = 48,
  ["1"] = 49,
  ["2"] = 50,
  ["3"] = 51,
  ["4"] = 52,
  ["5"] = 53,
  ["6"] = 54,
  ["7"] = 55,
  ["8"] = 56,
  ["9"] = 57,
  colon = 58,
  semicolon = 59,
  less = 60,
  equals = 61,
  greater = 62,
  question = 63,
  at = 64,
  leftbracket = 91,
  backslash = 92,
  rightbracket = 93,
  caret = 94,
  underscore = 95,
  backquote = 96,
  a = 97,
  b = 98,
  c = 99,
  d = 100,
  e = 101,
  f = 102,
  g = 103,
  h = 104,
  i = 105,
  j = 106,
  k = 107,
  l = 108,
  m = 109,
  n = 110,
  o = 111,
  p = 112,
  q = 113,
  r = 114,
  s = 115,
  t = 116,
  u = 117,
  v = 118,
  w = 119,
  x = 120,
  y = 121,
  z = 122,
  capslock = 1073741881,
  f1 = 1073741882,
  f2 = 1073741883,
  f3 = 1073741884,
  f4 = 1073741885,
  f5 = 1073741886,
  f6 = 1073741887,
  f7 = 1073741888,
  f8 = 1073741889,
  f9 = 1073741890,
  f10 = 1073741891,
  f11 = 1073741892,
  f12 = 1073741893,
  printscreen = 1073741894,
  scrolllock = 1073741895,
  pause = 1073741896,
  insert = 1073741897,
  home = 1073741898,
  pageup = 1073741899,
  delete = 127,
  ["end"] = 1073741901,
  pagedown = 1073741902,
  right = 1073741903,
  left = 1073741904,
  down = 1073741905,
  up = 1073741906,
  numlockclear = 1073741907,
  kp_divide = 1073741908,
  kp_multiply = 1073741909,
  kp_minus = 1073741910,
  kp_plus = 1073741911,
  kp_enter = 1073741912,
  kp_1 = 1073741913,
  kp_2 = 1073741914,
  kp_3 = 1073741915,
  kp_4 = 1073741916,
  kp_5 = 1073741917,
  kp_6 = 1073741918,
  kp_7 = 1073741919,
  kp_8 = 1073741920,
  kp_9 = 1073741921,
  kp_0 = 1073741922,
  kp_period = 1073741923,
  application = 1073741925,
  power = 1073741926,
  kp_equals = 1073741927,
  f13 = 1073741928,
  f14 = 1073741929,
  f15 = 1073741930,
  f16 = 1073741931,
  f17 = 1073741932,
  f18 = 1073741933,
  f19 = 1073741934,
  f20 = 1073741935,
  f21 = 1073741936,
  f22 = 1073741937,
  f23 = 1073741938,
  f24 = 1073741939,
  execute = 1073741940,
  help = 1073741941,
  menu = 1073741942,
  select = 1073741943,
  stop = 1073741944,
  again = 1073741945,
  undo = 1073741946,
  cut = 1073741947,
  copy = 1073741948,
  paste = 1073741949,
  find = 1073741950,
  mute = 1073741951,
  volumeup = 1073741952,
  volumedown = 1073741953,
  kp_comma = 1073741957,
  kp_equalsas400 = 1073741958,
  alterase = 1073741977,
  sysreq = 1073741978,
  cancel = 1073741979,
  clear = 1073741980,
  prior = 1073741981,
  return2 = 1073741982,
  separator = 1073741983,
  out = 1073741984,
  oper = 1073741985,
  clearagain = 1073741986,
  crsel = 1073741987,
  exsel = 1073741988,
  kp_00 = 1073742000,
  kp_000 = 1073742001,
  thousandsseparator = 1073742002,
  decimalseparator = 1073742003,
  currencyunit = 1073742004,
  currencysubunit = 1073742005,
  kp_leftparen = 1073742006,
  kp_rightparen = 1073742007,
  kp_leftbrace = 1073742008,
  kp_rightbrace = 1073742009,
  kp_tab = 1073742010,
  kp_backspace = 1073742011,
  kp_a = 1073742012,
  kp_b = 1073742013,
  kp_c = 1073742014,
  kp_d = 1073742015,
  kp_e = 1073742016,
  kp_f = 1073742017,
  kp_xor = 1073742018,
  kp_power = 1073742019,
  kp_percent = 1073742020,
  kp_less = 1073742021,
  kp_greater = 1073742022,
  kp_ampersand = 1073742023,
  kp_dblampersand = 1073742024,
  kp_verticalbar = 1073742025,
  kp_dblverticalbar = 1073742026,
  kp_colon = 1073742027,
  kp_hash = 1073742028,
  kp_space = 1073742029,
  kp_at = 1073742030,
  kp_exclam = 1073742031,
  kp_memstore = 1073742032,
  kp_memrecall = 1073742033,
  kp_memclear = 1073742034,
  kp_memadd = 1073742035,
  kp_memsubtract = 1073742036,
  kp_memmultiply = 1073742037,
  kp_memdivide = 1073742038,
  kp_plusminus = 1073742039,
  kp_clear = 1073742040,
  kp_clearentry = 1073742041,
  kp_binary = 1073742042,
  kp_octal = 1073742043,
  kp_decimal = 1073742044,
  kp_hexadecimal = 1073742045,
  lctrl = 1073742048,
  lshift = 1073742049,
  lalt = 1073742050,
  lgui = 1073742051,
  rctrl = 1073742052,
  rshift = 1073742053,
  ralt = 1073742054,
  rgui = 1073742055,
  mode = 1073742081,
  audionext = 1073742082,
  audioprev = 1073742083,
  audiostop = 1073742084,
  audioplay = 1073742085,
  audiomute = 1073742086,
  mediaselect = 1073742087,
  www = 1073742088,
  mail = 1073742089,
  calculator = 1073742090,
  computer = 1073742091,
  ac_search = 1073742092,
  ac_home = 1073742093,
  ac_back = 1073742094,
  ac_forward = 1073742095,
  ac_stop = 1073742096,
  ac_refresh = 1073742097,
  ac_bookmarks = 1073742098,
  brightnessdown = 1073742099,
  brightnessup = 1073742100,
  displayswitch = 1073742101,
  kbdillumtoggle = 1073742102,
  kbdillumdown = 1073742103,
  kbdillumup = 1073742104,
  eject = 1073742105,
  sleep = 1073742106,
  app1 = 1073742107,
  app2 = 1073742108,
  audiorewind = 1073742109,
  audiofastforward = 1073742110,
  softleft = 1073742111,
  softright = 1073742112,
  call = 1073742113,
  endcall = 1073742114,
}

---Beyond the core API: how the lines of `Entity.text` sit in their width (`Entity.align`):
---`justify` widens the spaces of every line that wrapping broke to fill `Entity.wrap`. The table
---cannot be changed.
---@enum TextAlign
TextAlign = {
  left = 0,
  center = 1,
  right = 2,
  justify = 3,
}

---Beyond the core API: the direction paragraphs of `Entity.text` read in (`Entity.direction`):
---`auto` takes it from each paragraph's first strong letter, left to right without one. The table
---cannot be changed.
---@enum TextDirection
TextDirection = {
  auto = 0,
  ltr = 1,
  rtl = 2,
}

---Mouse buttons, for `Engine:is_mousedown`, `Engine:is_mousepressed` and
---`Engine:is_mousereleased`. The values are SDL's button numbers. The table cannot be changed.
---@enum MouseButton
MouseButton = {
  left = 1,
  middle = 2,
  right = 3,
  x1 = 4,
  x2 = 5,
}

---Seconds from the previous frame's start to this one's, a float: multiply speeds by it to move
---at the same pace at any frame rate, and keep positions in floats of your own, since `x` and `y`
---are integers (`px = px + 120 * engine:delta(); self.x = px` is 120 pixels a second, while
---`self.x = self.x + 120 * engine:delta()` rounds every frame's step). The first frame counts as
---one refresh of the display (1/60 where it does not say), not the time spent before `run`. A
---longer gap than 0.25 s (a `sleep`, a stalled or suspended machine) counts as 0.25 s. 0 before
---the first frame.
---@return number seconds
function Engine:delta() end

---Seconds since the first frame of `run` began, a float, as they pass on the wall clock (a stall
---counts in full). 0 before and during the first frame.
---@return number seconds
function Engine:elapsed() end

---Whether the key went down since the previous update pass, even when it went up again before
---this frame. A key held down and repeating is pressed once. Two taps within one frame are one
---`true`: to count every tap, use `Engine:on_input`. Takes what `is_keydown` takes; an
---unknown code gives false.
---@param key Key|KeyEvent|integer
---@return boolean
function Engine:is_keypressed(key) end

---Whether the key went up since the previous update pass, even when it went down in the same
---frame. Takes what `is_keydown` takes; an unknown code gives false.
---@param key Key|KeyEvent|integer
---@return boolean
function Engine:is_keyreleased(key) end

---The pointer's position in window pixels, from the top-left corner, as two integers: the
---latest position seen over the window (it stays when the pointer leaves); 0, 0 before any.
---@return integer x
---@return integer y
function Engine:mouse_position() end

---Whether the mouse button is held. Takes a `MouseButton` value or any SDL button number,
---converted like a key; any other value gives false.
---@param button MouseButton|integer
---@return boolean
function Engine:is_mousedown(button) end

---Whether the button went down since the previous update pass, even when it went up again. Two
---clicks within one frame are one `true`: to count every click, use `Engine:on_input`.
---@param button MouseButton|integer
---@return boolean
function Engine:is_mousepressed(button) end

---Whether the button went up since the previous update pass, even when it went down again.
---@param button MouseButton|integer
---@return boolean
function Engine:is_mousereleased(button) end

---How far the wheel turned since the previous update pass, as two floats: dx to the right, dy
---away from the user (up), in notches; both 0 when it did not turn.
---@return number dx
---@return number dy
function Engine:mouse_wheel() end

---Ends `run` at the end of the current frame, as closing the window does: the rest of the frame
---(every update, the drawing) still happens. Called before `run`, `run` returns at once.
function Engine:quit() end

---The kinds of event an input callback (`Engine:on_input`) sees, in its event's `kind` field. The
---table cannot be changed.
---@enum Input
Input = {
  keydown = 1,
  keyup = 2,
  mousedown = 3,
  mouseup = 4,
  mousewheel = 5,
  mousemotion = 6,
  textinput = 7,
  textediting = 8,
  focusgained = 9,
  focuslost = 10,
  quit = 11,
  gamepadadded = 12,
  gamepadremoved = 13,
  gamepaddown = 14,
  gamepadup = 15,
  gamepadaxis = 16,
  resized = 17,
}

---Gamepad buttons by the names of SDL's mapping database, the same on every pad it knows: `a`,
---`b`, `x`, `y` are where an Xbox pad has them. For `Engine:is_gamepad_down` and the other
---button queries. The table cannot be changed.
---@enum GamepadButton
GamepadButton = {
  a = 0,
  b = 1,
  x = 2,
  y = 3,
  back = 4,
  guide = 5,
  start = 6,
  leftstick = 7,
  rightstick = 8,
  leftshoulder = 9,
  rightshoulder = 10,
  dpup = 11,
  dpdown = 12,
  dpleft = 13,
  dpright = 14,
  misc1 = 15,
  paddle1 = 16,
  paddle2 = 17,
  paddle3 = 18,
  paddle4 = 19,
  touchpad = 20,
}

---Gamepad axes, for `Engine:gamepad_axis`: the sticks from -1 to 1 (right and down positive),
---the triggers from 0 to 1. The table cannot be changed.
---@enum GamepadAxis
GamepadAxis = {
  leftx = 0,
  lefty = 1,
  rightx = 2,
  righty = 3,
  lefttrigger = 4,
  righttrigger = 5,
}

---Calls `callback(event)` for every input event, once each and in the order they happened,
---during `run`'s event step (after the keys and the mouse are recorded, before the updates):
---twenty clicks in one frame are twenty calls. `nil` stops the calls. Replaced from inside a call,
---the new callback takes the next event. An error raised in it ends `run` with that error; the
---frame's later events wait for the next `run`. While a callback is set a frame takes at most 4096
---events; the rest come in the next frames, in order. The event is a new table with `kind` (an
---`Input` value) and the fields of its kind: keys `key`, `scancode`, `is_repeat`, `shift`,
---`ctrl`, `alt`, `gui`; mouse buttons `button`, `x`, `y`, `clicks`; the wheel `x`, `y` in notches;
---motion `x`, `y`, `dx`, `dy`; typed text `text`; composition `text`, `start`, `length`;
---gamepads `pad`, and `button`, or `axis` and `value`.
---@param callback fun(event: table)|nil
function Engine:on_input(callback) end

---Queues an event of the shape `on_input` hands out (fields read raw, converted as `x` is), as if
---the devices had delivered it: it reaches the queries and the input callback in the next event
---step. For replays, demos and tests. Texts are cut to 31 bytes at a whole UTF-8 character.
---False when SDL's queue is full. Raises for anything but a table, and for a gamepad kind or any
---other number as `kind`.
---@param event table
---@return boolean
function Engine:push_input(event) end

---Starts typed text: `Input.textinput` events carry what the keys type, in UTF-8, and an input
---method's composition comes as `Input.textediting`. On from the start on desktops.
function Engine:start_text_input() end

---Stops typed text: no more `Input.textinput` nor `Input.textediting` events.
function Engine:stop_text_input() end

---Whether typed text is on.
---@return boolean
function Engine:is_text_input() end

---Shows (`true`) or hides (`false`) the pointer over the window.
---@param visible boolean
function Engine:set_pointer_visible(visible) end

---Whether the pointer shows over the window.
---@return boolean
function Engine:is_pointer_visible() end

---Relative mode (`true`): the pointer is hidden and held in the window, and motion events keep
---giving `dx`, `dy` however far the mouse moves, for aiming. Raises where the system cannot.
---@param relative boolean
function Engine:set_relative_pointer(relative) end

---Whether relative mode is on.
---@return boolean
function Engine:is_relative_pointer() end

---Keeps the pointer inside the window (`true`) or lets it go (`false`).
---@param grab boolean
function Engine:set_pointer_grab(grab) end

---Whether the window holds the pointer now: only while the window has the focus.
---@return boolean
function Engine:is_pointer_grabbed() end

---The ids of the gamepads connected, in the order they connected. An id stays its pad's while it
---is connected and is never given to another.
---@return integer[]
function Engine:gamepads() end

---The pad's name, "" for an id no pad connected has.
---@param pad integer
---@return string
function Engine:gamepad_name(pad) end

---Whether the button is held on the pad; false for an unknown pad or button.
---@param pad integer
---@param button GamepadButton|integer
---@return boolean
function Engine:is_gamepad_down(pad, button) end

---Whether the button went down since the previous update pass, even when it went up again.
---@param pad integer
---@param button GamepadButton|integer
---@return boolean
function Engine:is_gamepad_pressed(pad, button) end

---Whether the button went up since the previous update pass, even when it went down again.
---@param pad integer
---@param button GamepadButton|integer
---@return boolean
function Engine:is_gamepad_released(pad, button) end

---The axis's position: sticks from -1 to 1, triggers from 0 to 1; 0 inside the dead zone, and
---rescaled past it so that the values still reach 1. 0 for an unknown pad or axis.
---@param pad integer
---@param axis GamepadAxis|integer
---@return number
function Engine:gamepad_axis(pad, axis) end

---The part of each axis's travel that reads 0, from 0 to below 1 (0.15 at first); anything else,
---NaN included, raises.
---@param deadzone number
function Engine:set_gamepad_deadzone(deadzone) end

---The dead zone now.
---@return number
function Engine:gamepad_deadzone() end

---Runs the pad's motors at strengths from 0 to 1 (the low and high frequency one) for that many
---seconds (at most 60); 0, 0 stops them. False where the pad has none or is not connected.
---@param pad integer
---@param low number
---@param high number
---@param seconds number
---@return boolean
function Engine:gamepad_rumble(pad, low, high, seconds) end

---Attaches a pad the game drives itself (SDL's virtual joystick, every button and axis) and gives
---the id it connects under; at most 16 at once.
---@return integer
function Engine:attach_virtual_gamepad() end

---Holds a button of a virtual pad down, or lets it go, from the next frame's events.
---@param pad integer
---@param button integer
---@param down boolean
function Engine:set_virtual_gamepad_button(pad, button, down) end

---Puts a stick of a virtual pad at -1..1, or a trigger at 0..1, from the next frame's events.
---@param pad integer
---@param axis integer
---@param value number
function Engine:set_virtual_gamepad_axis(pad, axis, value) end

---What a virtual pad's two motors run at now (low and high frequency, 0 to 1); 0, 0 once the
---rumble's time is up or for an id that is no virtual pad of the engine.
---@param pad integer
---@return number low
---@return number high
function Engine:virtual_gamepad_rumble(pad) end

---Unplugs a virtual pad; false for an id that is no virtual pad of the engine.
---@param pad integer
---@return boolean
function Engine:detach_virtual_gamepad(pad) end
-- Beyond the core API: motion and particles, advanced by the engine without a script call.

---What `Entity:set_rate` and `Entity:tween` change. The table cannot be changed.
---@enum Property
Property = {
  x = 1,
  y = 2,
  angle = 3,
  alpha = 4,
  scale = 5,
  red = 6,
  green = 7,
  blue = 8,
}

---The curve of `Entity:tween`. The table cannot be changed.
---@enum Ease
Ease = {
  linear = 1,
  in_quad = 2,
  out_quad = 3,
  in_out_quad = 4,
  in_cubic = 5,
  out_cubic = 6,
  in_out_cubic = 7,
  in_sine = 8,
  out_sine = 9,
  in_out_sine = 10,
  in_back = 11,
  out_back = 12,
  out_bounce = 13,
  out_elastic = 14,
}

---Beyond the core API: pixels per second right and down, advanced before the update callbacks
---in exact values (`x`, `y` stay integers); from -1e9 to 1e9, NaN and infinities raise. A script's
---assignment to `x` or `y` wins: motion goes on from it.
---@param vx number
---@param vy number
function Entity:set_velocity(vx, vy) end

---Beyond the core API: the velocity, 0, 0 at the start.
---@return number vx
---@return number vy
function Entity:velocity() end

---Beyond the core API: pixels per second squared added to the velocity.
---@param ax number
---@param ay number
function Entity:set_acceleration(ax, ay) end

---Beyond the core API: the acceleration, 0, 0 at the start.
---@return number ax
---@return number ay
function Entity:acceleration() end

---Beyond the core API: how much the property changes per second (`Property.x`, `Property.y`: the
---velocity). Alpha and colours stop at 0 and 255, scale at 0 and 1024.
---@param property Property
---@param per_second number
function Entity:set_rate(property, per_second) end

---Beyond the core API: the property's rate per second.
---@param property Property
---@return number
function Entity:rate(property) end

---Beyond the core API: destroyed, as `Engine:destroy` does, once this many seconds more have
---passed (0 to 1e9); `nil` never.
---@param seconds? number
function Entity:set_lifetime(seconds) end

---Beyond the core API: the seconds left to live, or `nil`.
---@return number?
function Entity:lifetime() end

---Beyond the core API: from the property's value now to `target` over `seconds` along `ease`
---(`Ease.linear` when left out); ends at `target` exactly. Assigning the property ends it.
---@param property Property
---@param target number
---@param seconds number
---@param ease? Ease
function Entity:tween(property, target, seconds, ease) end

---Beyond the core API: ends the property's tween where it stands; every tween when left out.
---@param property? Property
function Entity:stop_tween(property) end

---Beyond the core API: whether the property (any, when left out) is being tweened.
---@param property? Property
---@return boolean
function Entity:is_tweening(property) end

---Beyond the core API: placed at the leader's `x`, `y` plus `dx`, `dy` every frame after the
---update callbacks; `nil` stops. A destroyed leader is followed no more.
---@param leader Entity?
---@param dx? number
---@param dy? number
function Entity:follow(leader, dx, dy) end

---Beyond the core API: ends every rate, acceleration, tween and following.
function Entity:stop_motion() end

---Beyond the core API: makes the entity an emitter of particles that live in the engine, drawn
---in its place in the draw order. Keys: `image`, `width`, `height`, `rate`, `max` (1 to 1000000),
---`life`, `speed`, `direction`, `spread`, `angle`, `spin` (numbers or `{low, high}`),
---`acceleration` (`{ax, ay}`), `colours` (1 to 8 `{red, green, blue, alpha}`), `sizes` (1 to 8).
---@param settings table
function Entity:set_emitter(settings) end

---Beyond the core API: removes the emitter and its particles.
function Entity:clear_emitter() end

---Beyond the core API: emits this many particles (0 to 1000000) at once, within `max`.
---@param count integer
function Entity:burst(count) end

---Beyond the core API: particles per second (0 to 1e7).
---@param rate number
function Entity:set_emission_rate(rate) end

---Beyond the core API: the particles alive.
---@return integer
function Entity:particle_count() end
-- Beyond the core API: saved files, and quiet output.

---The game's saved files: small files of text in a folder of the game's own, outside the game
---tree, `$XDG_DATA_HOME/lunette/<identity>` (`~/.local/share/lunette/<identity>` when
---XDG_DATA_HOME is not set). A name is 1 to 64 letters, digits, `.`, `_` or `-`, not starting
---with `.`; a file holds at most 1 MiB, and a game at most 256 files. Each write replaces the
---whole file at once: a crash, a kill or a full disk in the middle leaves the previous version.
---@class Save
Save = {}

---Names the folder of saved files, as a file is named; call it before the first save. The
---default is the game tree's name (`sandbox` for `../assets/sandbox`, the folder or zip for
---`lunette-run`, the file for a shipped game).
---@param identity string
function Save.set_identity(identity) end

---The identity in use.
---@return string
function Save.identity() end

---The folder's path, made at the first read, write, list or remove.
---@return string
function Save.directory() end

---Replaces or creates the file with the text (a number is saved as its text). Raises, leaving
---the old content, when the name, the size or the count of files is past its bound, or the
---system fails (a full disk).
---@param name string
---@param text string|number
function Save.write(name, text) end

---The file's text, or nil when there is no such file.
---@param name string
---@return string?
function Save.read(name) end

---The saved files' names, sorted.
---@return string[]
function Save.list() end

---Removes the file; whether there was one.
---@param name string
---@return boolean
function Save.remove(name) end

---Leaves the engine's own lines (the caches', the destructor's, the frame rate) out of standard
---output, or brings them back; the game's `print` is never left out. LUNETTE_QUIET=1 in the
---environment starts a game quiet.
---@param quiet boolean
function set_quiet(quiet) end

---Whether the engine's own lines are left out.
---@return boolean
function is_quiet() end
---The engine's view of the world (beyond the core API), from `Engine:camera()`: the world point
---at the view's centre, how many times larger, turned how far. Every entity is drawn through it
---but those of its fixed layers; one wholly out of view is not drawn.
---@class Camera
---@field x number World point at the view's centre, across; a finite number, else it raises.
---@field y number World point at the view's centre, down; a finite number, else it raises.
---@field zoom number How many times larger the world is drawn, from 1/1024 to 1024 (1 at first).
---@field angle number Degrees the camera is turned clockwise (0 at first); finite.
Camera = {}

---Leaves the layer's entities where they are in the view, as without a camera (a HUD), or puts
---the layer under the camera again. At most 256 fixed layers.
---@param layer integer
---@param fixed boolean
function Camera:set_fixed(layer, fixed) end

---Whether the layer is left fixed.
---@param layer integer
---@return boolean
function Camera:is_fixed(layer) end

---The world point shown at (x, y) of the view (the mouse's coordinates).
---@param x number
---@param y number
---@return number x
---@return number y
function Camera:to_world(x, y) end

---The point of the view where the world point (x, y) is shown.
---@param x number
---@param y number
---@return number x
---@return number y
function Camera:to_window(x, y) end

---How scaled images are filtered (beyond the core API), for `Engine:set_filter`.
---@enum Filter
Filter = {
  nearest = 0,
  linear = 1,
}

---The engine's camera, made at the first call; from then on the world is drawn through it.
---@return Camera
function Engine:camera() end

---Draws the game at width x height, scaled to the window and letterboxed; the mouse reports
---logical coordinates then. 0, 0 for none. Each side 1 to 16384.
---@param width integer
---@param height integer
function Engine:set_logical_size(width, height) end

---The logical size, 0, 0 when none is set.
---@return integer width
---@return integer height
function Engine:logical_size() end

---Scales the logical size by whole numbers only, for crisp pixel art.
---@param whole boolean
function Engine:set_integer_scale(whole) end

---Whether the logical size is scaled by whole numbers only.
---@return boolean
function Engine:is_integer_scale() end

---How images, texts and rectangles made from now on are filtered when scaled.
---@param filter Filter|integer
function Engine:set_filter(filter) end

---The filter now.
---@return Filter|integer
function Engine:filter() end

---The window's size now, in its own coordinates.
---@return integer width
---@return integer height
function Engine:window_size() end

---Asks for a new window size, each side 1 to 16384.
---@param width integer
---@param height integer
function Engine:set_window_size(width, height) end

---Full screen at the desktop's resolution, or back to a window, while the game runs.
---@param fullscreen boolean
function Engine:set_fullscreen(fullscreen) end

---Whether the window fills the screen.
---@return boolean
function Engine:is_fullscreen() end

---The window's title while the game runs.
---@param title string
function Engine:set_title(title) end

---The window's title.
---@return string
function Engine:title() end

---A window the player can resize (beyond the core API); not by default.
---@param resizable boolean
---@return EngineFactory
function EngineFactory:set_resizable(resizable) end
-- Beyond the core API: overlap queries.

---Beyond the core API. Puts the entity into a hit group (an integer from 1), or out of every
---group with nil: only entities with a group are found by the `Engine:query_*` members.
---@param group integer|nil
function Entity:set_hit_group(group) end

---Beyond the core API. The entity's hit group, or nil.
---@return integer|nil
function Entity:hit_group() end

---Beyond the core API. Makes the hit shape a circle of this radius (0 to 16384 pixels before
---`scale`) about the centre of what the entity shows; nil goes back to the drawn box (turned and
---scaled as drawn).
---@param radius number|nil
function Entity:set_hit_circle(radius) end

---Beyond the core API. The hit circle's radius, or nil for the drawn box.
---@return number|nil
function Entity:hit_circle() end

---Beyond the core API. Whether the two hit shapes' insides meet; never for itself, never for a
---destroyed entity.
---@param other Entity
---@return boolean
function Entity:overlaps(other) end

---Beyond the core API. The entities of the group (every group when nil) whose hit shapes lie on
---the point, in the order they joined a group.
---@param x number
---@param y number
---@param group? integer
---@return Entity[]
function Engine:query_point(x, y, group) end

---Beyond the core API. The entities of the group whose hit shapes overlap the unturned
---rectangle with its top-left corner at (x, y), in the order they joined a group.
---@param x number
---@param y number
---@param width number
---@param height number
---@param group? integer
---@return Entity[]
function Engine:query_rect(x, y, width, height, group) end

---Beyond the core API. The entities of the group whose hit shapes the segment touches, in the
---order they joined a group.
-- Physics (beyond the core API): Box2D worlds whose bodies move entities. Pixels, degrees and
-- seconds, y down; docs/api.md says how a world steps and what each value may be.

---The kinds of body. The table cannot be changed.
---@enum BodyType
BodyType = {
  static = 0,
  kinematic = 1,
  dynamic = 2,
}

---Makes a world that the engine steps 60 times a second of game time from now on. Gravity in
---pixels per second squared (0, 0 when left out), scale in pixels per metre (32 when left out).
---@param gravity_x? number
---@param gravity_y? number
---@param scale? number
---@return World
function Engine:new_world(gravity_x, gravity_y, scale) end

---The options of a shape, every field optional: density (1, kg/m²), friction (0.2), restitution
---(0), sensor, one_way, category (1), mask (65535), group (0), tag, and x, y, angle where a box or
---circle sits on its body.
---@alias ShapeOptions {density: number?, friction: number?, restitution: number?, sensor: boolean?, one_way: boolean?, category: integer?, mask: integer?, group: integer?, tag: string?, x: number?, y: number?, angle: number?}

---A Box2D world. `Engine:new_world` makes one.
---@class World
World = {}

---A body moving the entity, at the centre of what it shows; dynamic when the type is left out.
---@param entity Entity
---@param type? BodyType|integer
---@return Body
function World:add_body(entity, type) end

---Called after each step for every contact of it: phase is "begin" or "end", the normal points
---from a to b (0, 0 for sensors and ends); nil clears it.
---@param callback fun(phase: "begin"|"end", a: Body, b: Body, tag_a: string?, tag_b: string?, normal_x: number, normal_y: number)?
function World:on_contact(callback) end

---Gravity in pixels per second squared.
---@return number x
---@return number y
function World:gravity() end

---@param x number
---@param y number
function World:set_gravity(x, y) end

---Pixels per metre.
---@return number
function World:scale() end

---Runs steps at once (1 when left out, at most 3600), then shows each entity where its body is.
---@param count? integer
function World:step(count) end

---Where a segment meets a shape: the point, the shape's normal there, how far along (0 to 1).
---@alias RayHit {body: Body, x: number, y: number, normal_x: number, normal_y: number, fraction: number}

---The first shape the segment meets (sensors not seen), or nil.
---@param x1 number
---@param y1 number
---@param x2 number
---@param y2 number
---@param group? integer
---@return Entity[]
function Engine:query_segment(x1, y1, x2, y2, group) end

---Beyond the core API. The entities of the group whose hit shapes overlap this entity's, itself
---never among them; none for a destroyed entity.
---@param entity Entity
---@param group? integer
---@return Entity[]
function Engine:query_entity(entity, group) end

---Beyond the core API. Every overlapping pair {a, b} of an entity of group `first` and one of
---group `second`, ordered by a, then b; within one group each pair once.
---@param first integer
---@param second integer
---@return Entity[][]
function Engine:query_pairs(first, second) end
---@return RayHit?
function World:ray_cast(x1, y1, x2, y2) end

---Every shape the segment meets, nearest first.
---@param x1 number
---@param y1 number
---@param x2 number
---@param y2 number
---@return RayHit[]
function World:ray_cast_all(x1, y1, x2, y2) end

---The bodies with a shape whose bounding box overlaps the rectangle.
---@param x number
---@param y number
---@param width number
---@param height number
---@return Body[]
function World:query(x, y, width, height) end

---The bodies with a shape that holds the point.
---@param x number
---@param y number
---@return Body[]
function World:at_point(x, y) end

---Pins two bodies together at a point, about which they turn.
---@param a Body
---@param b Body
---@param x number
---@param y number
---@param collide? boolean
---@return Joint
function World:revolute_joint(a, b, x, y, collide) end

---Holds two bodies fast at a point.
---@param a Body
---@param b Body
---@param x number
---@param y number
---@param collide? boolean
---@return Joint
function World:weld_joint(a, b, x, y, collide) end

---Keeps the anchors (x1, y1) on a and (x2, y2) on b as far apart as they are now.
---@param a Body
---@param b Body
---@param x1 number
---@param y1 number
---@param x2 number
---@param y2 number
---@param collide? boolean
---@return Joint
function World:distance_joint(a, b, x1, y1, x2, y2, collide) end

---Lets b slide along the axis through the point.
---@param a Body
---@param b Body
---@param x number
---@param y number
---@param axis_x number
---@param axis_y number
---@param collide? boolean
---@return Joint
function World:prismatic_joint(a, b, x, y, axis_x, axis_y, collide) end

---Pulls the body's point at (x, y) towards the target set with Joint:set_target.
---@param body Body
---@param x number
---@param y number
---@param max_force number
---@return Joint
function World:mouse_joint(body, x, y, max_force) end

---A paused world is not stepped by the engine; World:step still steps it.
---@param paused boolean
function World:set_paused(paused) end

---@return boolean
function World:is_paused() end

---@return integer
function World:body_count() end

---@return integer
function World:steps() end

---Destroys every body and joint and stops stepping the world; the entities stay.
function World:destroy() end

---@return boolean
function World:is_destroyed() end

---A Box2D body that moves one entity. `World:add_body` makes one.
---@class Body
Body = {}

---A box centred on the body (or where options.x, y, angle put it).
---@param width number
---@param height number
---@param options? ShapeOptions
function Body:add_box(width, height, options) end

---@param radius number
---@param options? ShapeOptions
function Body:add_circle(radius, options) end

---A convex polygon of 3 to 8 corners {x1, y1, x2, y2, ...} about the body's centre.
---@param points number[]
---@param options? ShapeOptions
function Body:add_polygon(points, options) end

---A line of 2 to 65536 points {x1, y1, ...}, closed when loop is true: terrain.
---@param points number[]
---@param loop? boolean
---@param options? ShapeOptions
function Body:add_chain(points, loop, options) end

---Destroys the body and its joints; the entity stays in the game.
function Body:destroy() end

---@return boolean
function Body:is_destroyed() end

---The entity it moves, nil once destroyed.
---@return Entity?
function Body:entity() end

---The centre in pixels.
---@return number x
---@return number y
function Body:position() end

---@param x number
---@param y number
function Body:set_position(x, y) end

---Degrees clockwise.
---@return number
function Body:angle() end

---@param angle number
function Body:set_angle(angle) end

---Pixels per second.
---@return number x
---@return number y
function Body:velocity() end

---@param x number
---@param y number
function Body:set_velocity(x, y) end

---Degrees per second.
---@return number
function Body:angular_velocity() end

---@param degrees number
function Body:set_angular_velocity(degrees) end

---For the next step, at the centre or at the world point (px, py).
---@param x number
---@param y number
---@param px? number
---@param py? number
function Body:apply_force(x, y, px, py) end

---Changes the velocity at once, at the centre or at the world point (px, py).
---@param x number
---@param y number
---@param px? number
---@param py? number
function Body:apply_impulse(x, y, px, py) end

---@param torque number
function Body:apply_torque(torque) end

---@param impulse number
function Body:apply_angular_impulse(impulse) end

---Kilograms; 0 for static and kinematic bodies.
---@return number
function Body:mass() end

---@return BodyType
function Body:kind() end

---@param type BodyType|integer
function Body:set_kind(type) end

---Checked for tunnelling against dynamic bodies too.
---@param bullet boolean
function Body:set_bullet(bullet) end

---@return boolean
function Body:is_bullet() end

---@param fixed boolean
function Body:set_fixed_rotation(fixed) end

---@return boolean
function Body:is_fixed_rotation() end

---@param linear number
---@param angular number
function Body:set_damping(linear, angular) end

---@param scale? number
function Body:set_gravity_scale(scale) end

---@param awake boolean
function Body:set_awake(awake) end

---@return boolean
function Body:is_awake() end

---A Box2D joint between two bodies. The World's *_joint members make one.
---@class Joint
Joint = {}

---The point a mouse joint pulls towards.
---@param x number
---@param y number
function Joint:set_target(x, y) end

---A revolute (degrees per second, torque) or prismatic (pixels per second, force) joint's motor;
---0, 0 turns it off.
---@param speed number
---@param strength number
function Joint:set_motor(speed, strength) end

---A revolute (degrees) or prismatic (pixels) joint's limits.
---@param lower number
---@param upper number
function Joint:set_limits(lower, upper) end

function Joint:clear_limits() end

---Destroys the joint.
function Joint:destroy() end

---@return boolean
function Joint:is_destroyed() end
