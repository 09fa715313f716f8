// pinning: how an object stays alive while a call on it runs.
//
// Whoever starts a call on an object pins it for the length of the call and gives the pin back
// when the call returns, however it returns. A pin guarantees that the object, and what it holds,
// is not released during the call, whatever the call does: a release asked for while the object
// is pinned only marks it pending, and happens when the last pin is given back, after the call.
//
// Used by the update slot (the callback it runs), the script binding (every object a member
// reached) and the entity walk (the entity being updated, pinned by the walk's own record of what
// it runs, so that nothing is written into the entities per frame).
#pragma once

#include <cstdint>

// A pin count kept with the object, and whether a release waits for it to reach zero.
struct pinning {
  // Pins follow nested calls, which Lua bounds (200 C calls deep): far below the limit.
  uint16_t count = 0;
  bool pending = false;

  void take() { ++count; }
  // Gives one pin back; true when it was the last and a release waited for it, which the caller
  // carries out now.
  bool give_back() {
    if (--count == 0 && pending) {
      pending = false;
      return true;
    }
    return false;
  }
  // Asks for the release; true when nothing pins the object and the caller releases it now,
  // otherwise the release waits for the last give_back().
  bool release() {
    if (count > 0) {
      pending = true;
      return false;
    }
    return true;
  }
};
