/*
 * Runs update passes whose callbacks remove, add or throw, and compares which entities were
 * visited with which stay listed. The fixture keeps its own reference to each entity by name, so a
 * removed one outlives its place in the manager's list. The scenarios expect a removed entity not
 * yet reached to be skipped, and an added one to be visited in the same pass. Further tests cover
 * lifetime, destruction logging and memory alignment.
 */
#include "support.hpp"
#include "world/entitymanager.hpp"

#include <gtest/gtest.h>
#include <map>

namespace {
// Entities named A, B, C, D in spawn order; each records its name when updated and may act on the
// list from inside its callback.
struct world {
  entitymanager manager;
  std::map<std::string, std::shared_ptr<entity>> named;
  std::string visited;

  world() {
    for (const char* name : {"A", "B", "C", "D"}) {
      add(name);
    }
  }
  void add(const std::string& name) {
    auto e = std::make_shared<entity>(name);
    // The callback keeps a raw pointer to this world, so a world must not be copied or moved once
    // it has entities.
    e->set_onupdate([this, name](std::shared_ptr<entity>) { visited += name; });
    named[name] = e;
    manager.add(e);
  }
  void when(const std::string& name, std::function<void()> action) {
    // This replaces the recording callback set by add, so the name has to be appended here too. It
    // goes first and is recorded even if the action throws.
    named[name]->set_onupdate([this, name, action](std::shared_ptr<entity>) {
      visited += name;
      action();
    });
  }
  void remove(const std::string& name) { manager.remove(named.at(name)); }
  std::string listed() const {
    std::string names;
    for (const auto& e : manager.entities()) {
      // Matching is by pointer, so names come out in the manager's order, not the map's. A listed
      // entity that is missing from the map adds nothing.
      for (const auto& [name, held] : named) {
        if (held == e)
          names += name;
      }
    }
    return names;
  }
  void pass() {
    visited.clear();
    manager.update();
  }
};
} // namespace

TEST(entitymanager, walk_stays_valid_whatever_callbacks_do) {
  struct scenario {
    const char* name;
    std::function<void(world&)> arrange;
    const char* visited;
    const char* listed;
  };
  const scenario scenarios[] = {
      {"nothing", [](world&) {}, "ABCD", "ABCD"},
      {"self destroy", [](world& w) { w.when("B", [&w] { w.remove("B"); }); }, "ABCD", "ACD"},
      {"destroy next", [](world& w) { w.when("B", [&w] { w.remove("C"); }); }, "ABD", "ABD"},
      {"destroy earlier", [](world& w) { w.when("C", [&w] { w.remove("A"); }); }, "ABCD", "BCD"},
      {"destroy last from last", [](world& w) { w.when("D", [&w] { w.remove("D"); }); }, "ABCD",
       "ABC"},
      {"spawn", [](world& w) { w.when("B", [&w] { w.add("E"); }); }, "ABCDE", "ABCDE"},
      {"spawn from last", [](world& w) { w.when("D", [&w] { w.add("E"); }); }, "ABCDE", "ABCDE"},
      {"self destroy, destroy next and spawn",
       [](world& w) {
         // B is already recorded when it removes itself and C. C is then skipped, D follows and
         // the new E comes last: ABDE visited, ADE listed.
         w.when("B", [&w] {
           w.remove("B");
           w.remove("C");
           w.add("E");
         });
       },
       "ABDE", "ADE"},
      {"destroy twice and destroy a stranger",
       [](world& w) {
         w.when("A", [&w] {
           w.remove("C");
           w.remove("C");
           w.manager.remove(std::make_shared<entity>("stranger"));
         });
       },
       "ABD", "ABD"},
      {"spawned entity destroys itself",
       [](world& w) {
         w.when("A", [&w] {
           w.add("E");
           w.when("E", [&w] { w.remove("E"); });
         });
       },
       "ABCDE", "ABCD"},
  };
  for (const auto& s : scenarios) {
    world w;
    s.arrange(w);
    w.pass();
    EXPECT_EQ(w.visited, s.visited) << s.name;
    EXPECT_EQ(w.listed(), s.listed) << s.name;
  }
}

TEST(entitymanager, self_destroyed_entity_lives_until_its_call_returns) {
  world w;
  std::weak_ptr<entity> b = w.named["B"];
  bool alive_in_call = false;
  w.when("B", [&] {
    w.remove("B");
    // Drops the fixture's reference, so B's survival until the callback returns no longer rests on
    // the map.
    w.named.erase("B");
    alive_in_call = !b.expired();
  });
  stdout_capture out;
  w.pass();
  // The output is taken while A, C and D are still alive, so B's line must be the only one.
  EXPECT_EQ(out.take(), "entity::~entity(), id: B\n");
  EXPECT_TRUE(alive_in_call);
  EXPECT_TRUE(b.expired());
  EXPECT_EQ(w.visited, "ABCD");
}

TEST(entitymanager, throwing_callback_leaves_the_list_consistent) {
  world w;
  w.when("B", [&w] {
    w.remove("C");
    throw std::runtime_error("boom");
  });
  EXPECT_THROW(w.pass(), std::runtime_error);
  EXPECT_EQ(w.listed(), "ABD");
  // B stops throwing, so this pass must reach everything still listed. Names recorded by the
  // aborted pass are cleared first and cannot hide a gap.
  w.when("B", [] {});
  w.pass();
  EXPECT_EQ(w.visited, "ABD");
}

TEST(entity, starts_empty_and_logs_its_destruction) {
  stdout_capture out;
  {
    auto e = std::make_shared<entity>("TODO");
    EXPECT_EQ(e->get_x(), 0);
    EXPECT_EQ(e->get_y(), 0);
    EXPECT_EQ(e->get_angle(), 0.0);
    EXPECT_EQ(e->get_alpha(), 255);
    e->update();
    e->draw();
    EXPECT_THROW(e->get_width(), std::runtime_error);
  }
  EXPECT_EQ(out.take(), "entity::~entity(), id: TODO\n");
}

TEST(entitymanager, made_entities_start_a_cache_line) {
  // The passes read each entity's first 64 bytes; a change of the standard library's layout of
  // shared blocks would split them over two lines without failing anything else.
  entitymanager manager;
  const stdout_capture quiet;
  std::vector<std::shared_ptr<entity>> made;
  for (int i = 0; i < 300; ++i) {
    // Holding the pointers keeps the earlier blocks allocated, so 300 different addresses are
    // tested instead of one that is reused.
    made.push_back(manager.create("TODO"));
    ASSERT_EQ(reinterpret_cast<uintptr_t>(made.back().get()) % 64, 0u) << i;
  }
}
