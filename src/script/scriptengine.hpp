// scriptengine: the Lua host. It opens an interpreter with the standard libraries and the
// engine's script API, runs scripts/main.lua from the asset tree and closes the interpreter on
// every way out. Every error that ends the script leaves as scriptengine::error.
#pragma once

#include <stdexcept>

class scriptengine {
public:
  // The message is "lua: error: " followed by the script's error text.
  class error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
  };

  // With `tree_modules`, require finds the game's own modules in its tree as well.
  static void run(bool tree_modules = false);
};
