// game: how a program of lunette starts a game: the library guard, quiet output when the person
// starting it asks (LUNETTE_QUIET), the game tree mounted at the root, its script run, and any
// error that escapes as one line on standard error and status 1.
#pragma once

#include <functional>

// Runs the game that `mount` mounts; returns the exit status, 0 or 1. `mount` tells whether
// require finds the game's modules in its tree (for every game but the one at
// ../assets/sandbox, which finds them as it always has).
int play(int argc, char** argv, const std::function<bool()>& mount);
