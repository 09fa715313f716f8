/*
 * Keeps the application alive around mount and script, turning exceptions into status 1.
 */
#include "app/game.hpp"

#include "platform/application.hpp"
#include "platform/quiet.hpp"
#include "script/scriptengine.hpp"

#include <iostream>

int play(int argc, char** argv, const std::function<bool()>& mount) {
  application app(argc, argv);
  quiet::from_environment();
  try {
    // The argument is evaluated first, so mounting precedes the script.
    scriptengine::run(mount());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
