/*
 * Runs short Lua scripts through the engine and compares their printed output, or the error that
 * ended them, with the expected text. Each test makes a registrations object, whose hook adds two
 * C++ functions to the Lua state, and run_script mounts the script as scripts/main.lua before
 * running it. The object must outlive the run, because the state holds its bare address.
 */
#include "host.hpp"
#include "script/binding.hpp"
#include "script/scriptengine.hpp"
#include "support.hpp"
#include "tree.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {
// Test-only globals, registered through the guard every API member goes through:
// `throw_as(kind)` throws a value of the named kind from C++, and `call_through(f)` calls the
// Lua function f from C++ while a guard object is alive.
struct registrations {
  // Never reset, so a test that reuses the object across runs sees a running total.
  int guards_destroyed = 0;

  static int throw_as(lua_State* state) {
    const std::string kind = luaL_checkstring(state, 1);
    if (kind == "exception")
      throw std::runtime_error("runtime failure");
    if (kind == "string")
      throw std::string("string failure");
    if (kind == "chars")
      throw "chars failure";
    // Any other kind lands here: an int is neither a std::exception nor text, so it exercises the
    // guard's catch-all message.
    throw 42;
  }

  static int call_through(lua_State* state) {
    struct guard {
      int& count;
      ~guard() { ++count; }
    } g{static_cast<registrations*>(lua_touserdata(state, lua_upvalueindex(1)))->guards_destroyed};
    // Leaves f on top, where lua_call with no arguments looks for it; a missing argument becomes
    // nil, and calling that raises a Lua error.
    lua_settop(state, 1);
    lua_call(state, 0, 0);
    return 0;
  }

  std::function<void(lua_State*)> hook() {
    return [this](lua_State* state) {
      lua_pushcfunction(state, script::guarded<throw_as>);
      lua_setglobal(state, "throw_as");
      // Must come just before lua_pushcclosure, which pops it as the upvalue call_through reads
      // back.
      lua_pushlightuserdata(state, this);
      lua_pushcclosure(state, script::guarded<call_through>, 1);
      lua_setglobal(state, "call_through");
    };
  }
};

// On failure only the error text is returned; anything the script printed earlier is dropped.
std::string run_script(const std::string& script, registrations& r) {
  tree t;
  t.file("scripts/main.lua", script).mount();
  stdout_capture out;
  try {
    run_with(r.hook());
  } catch (const scriptengine::error& e) {
    return std::string("error: ") + e.what();
  }
  return out.take();
}
} // namespace

TEST(scriptengine, guard_turns_each_thrown_kind_into_its_text) {
  const std::pair<const char*, const char*> cases[] = {
      {"exception", "runtime failure"},
      {"string", "string failure"},
      {"chars", "chars failure"},
      {"other", "caught (...) exception"},
  };
  for (const auto& [kind, text] : cases) {
    registrations r;
    const std::string script =
        std::string("print(pcall(throw_as, '") + kind + "'))\nprint('still running')\n";
    EXPECT_EQ(run_script(script, r), std::string("false\t") + text + "\nstill running\n") << kind;
  }
}

TEST(scriptengine, uncaught_exception_ends_script_with_prefix_and_no_position) {
  registrations r;
  EXPECT_EQ(run_script("throw_as('exception')\nprint('not reached')\n", r),
            "error: lua: error: runtime failure");
}

TEST(scriptengine, lua_error_unwinds_cpp_frames_with_destructors_run) {
  registrations r;
  // Level 0 stops Lua from adding a position, so the text is exactly 'inner'.
  EXPECT_EQ(run_script("print(pcall(call_through, function() error('inner', 0) end))\n"
                       "print(pcall(call_through, function() throw_as('exception') end))\n",
                       r),
            "false\tinner\nfalse\truntime failure\n");
  EXPECT_EQ(r.guards_destroyed, 2);
  EXPECT_EQ(run_script("call_through(function() error('escaped', 0) end)\n", r),
            "error: lua: error: escaped");
  // No pcall this time, yet the destructor still runs: 2 + 1 = 3.
  EXPECT_EQ(r.guards_destroyed, 3);
}

TEST(scriptengine, coroutines_yield_through_registered_functions_untouched) {
  registrations r;
  EXPECT_EQ(run_script("local co = coroutine.wrap(function() coroutine.yield(1) return 2 end)\n"
                       "print(co(), co())\n",
                       r),
            "1\t2\n");
}
