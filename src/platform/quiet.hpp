// quiet: whether the engine's own lines (the caches', the destructor's, the frame rate, the
// listing of the tree) reach standard output. The engine writes them through std::cout only,
// while the game's print and io.write go through C's stdout, so the state of std::cout is the one
// switch: a bad stream writes nothing, and no site that prints needs to ask. Off unless asked.
#pragma once

namespace quiet {
void set(bool quiet);
// Also true while standard output has failed, which leaves the lines out just the same.
bool on();
// Quiet when LUNETTE_QUIET is set to anything but "" and "0".
void from_environment();
} // namespace quiet
