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
    e->set_onupdate([this, name](std::shared_ptr<entity>) { visited += name; });
    named[name] = e;
    manager.add(e);
  }
  void when(const std::string& name, std::function<void()> action) {
    named[name]->set_onupdate([this, name, action](std::shared_ptr<entity>) {
      visited += name;
      action();
    });
  }
  void remove(const std::string& name) { manager.remove(named.at(name)); }
  std::string listed() const {
    std::string names;
    for (const auto& e : manager.entities()) {
      for (const auto& [name, held] : named) {
        if (held == e)
          names += name;
      }
    }
    return names;
  }
  void pass() {
    visited.clear();
    manager.each([](entity& e) { e.update(); });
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
    w.named.erase("B");
    alive_in_call = !b.expired();
  });
  stdout_capture out;
  w.pass();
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

TEST(entity, callback_that_replaces_or_clears_itself_finishes_its_call) {
  struct scenario {
    const char* name;
    // What the running callback does to the entity's callback before it reads its own capture.
    std::function<void(entity&, std::string&)> act;
    const char* seen;
  };
  const scenario scenarios[] = {
      {"replaced",
       [](entity& e, std::string& seen) {
         e.set_onupdate([&seen](std::shared_ptr<entity>) { seen += " second"; });
       },
       "first second second"},
      {"cleared", [](entity& e, std::string&) { e.set_onupdate(entity::callback()); }, "first"},
      {"replaced twice",
       [](entity& e, std::string& seen) {
         e.set_onupdate([&seen](std::shared_ptr<entity>) { seen += " lost"; });
         e.set_onupdate([&seen](std::shared_ptr<entity>) { seen += " third"; });
       },
       "first third third"},
  };
  // A callback small enough to live inside the entity. Its destructor spoils what it reads after
  // acting, so that a use after it went shows in what it saw.
  struct small final : entity::updater {
    const scenario* s;
    std::string* seen;
    const char* word = "first";
    small(const scenario& sc, std::string& out) : s(&sc), seen(&out) {}
    ~small() override { word = " (freed)"; }
    void call(entity& self) override {
      s->act(self, *seen);
      *seen += word;
    }
  };
  static_assert(sizeof(small) <= entity::updater_room);
  for (const bool in_room : {false, true}) {
    for (const auto& s : scenarios) {
      std::string seen;
      {
        const stdout_capture quiet;
        auto e = std::make_shared<entity>("TODO");
        if (in_room) {
          e->emplace_onupdate<small>(s, seen);
        } else {
          // The capture is on the heap, so that reading it after its callback went is caught.
          auto word = std::make_shared<std::string>("first");
          e->set_onupdate([&seen, &s, word](std::shared_ptr<entity> self) {
            s.act(*self, seen);
            seen += *word;
          });
        }
        e->update();
        e->update();
        e->update();
      }
      EXPECT_EQ(seen, s.seen) << s.name << (in_room ? ", in the entity" : ", on the heap");
    }
  }
}

TEST(entity, every_callback_is_destroyed_once_whether_replaced_cleared_or_left) {
  // Small enough for the entity's own room; one that has `next` replaces itself with a new one
  // counting there, which then lives on the heap, since the room is still in use.
  struct counted final : entity::updater {
    int* destroyed;
    int* next;
    counted(int& d, int* n) : destroyed(&d), next(n) {}
    ~counted() override { ++*destroyed; }
    void call(entity& self) override {
      if (next != nullptr) {
        self.emplace_onupdate<counted>(*next, nullptr);
      }
    }
  };
  static_assert(sizeof(counted) <= entity::updater_room);
  int first = 0;
  int second = 0;
  int third = 0;
  int fourth = 0;
  {
    const stdout_capture quiet;
    auto e = std::make_shared<entity>("TODO");
    e->emplace_onupdate<counted>(first, nullptr);
    // Replaced outside a call: the old one goes at once.
    e->emplace_onupdate<counted>(second, &third);
    EXPECT_EQ(first, 1);
    // Replaced during its own call: kept until the call returns.
    e->update();
    EXPECT_EQ(second, 1);
    e->update();
    EXPECT_EQ(third, 0);
    // Cleared, then set again: back in the room.
    e->set_onupdate(entity::callback());
    EXPECT_EQ(third, 1);
    e->emplace_onupdate<counted>(fourth, nullptr);
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(third, 1);
  EXPECT_EQ(fourth, 1);
}

TEST(entitymanager, made_entities_start_a_cache_line) {
  // The passes read each entity's first 64 bytes; a change of the standard library's layout of
  // shared blocks would split them over two lines without failing anything else.
  entitymanager manager;
  const stdout_capture quiet;
  std::vector<std::shared_ptr<entity>> made;
  for (int i = 0; i < 300; ++i) {
    made.push_back(manager.create("TODO"));
    ASSERT_EQ(reinterpret_cast<uintptr_t>(made.back().get()) % 64, 0u) << i;
  }
}
