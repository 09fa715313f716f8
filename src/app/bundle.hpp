// bundle: a game carried by the program's own file, as lunette-ship makes it: the engine with a
// zip of the game appended, which PhysFS mounts as it mounts any zip.
#pragma once

#include <optional>
#include <string>

// The program's own path when its file ends with a zip's end record (with no comment, as
// lunette-ship writes it); nothing for the plain program.
std::optional<std::string> bundled_game();
