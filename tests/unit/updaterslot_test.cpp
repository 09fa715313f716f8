#include "world/updaterslot.hpp"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>

namespace {
struct owner : std::enable_shared_from_this<owner> {
  updaterslot<owner> slot;
  std::string seen;
  bool* destroyed = nullptr;
  ~owner() {
    if (destroyed != nullptr) {
      *destroyed = true;
    }
  }
};
using updater = updaterslot<owner>::updater;

// Runs its action, then appends its word. Its destructor spoils the word, so that a use after
// the callback went shows in what it appended (and to the sanitizers). `Heavy` makes it too large
// for the slot's room. `hold` may be the owner's last reference.
template <bool Heavy> struct speaker final : updater {
  void (*act)(owner&);
  const char* word;
  std::shared_ptr<owner> hold;
  struct none {};
  [[no_unique_address]] std::conditional_t<Heavy, std::array<char, 64>, none> ballast{};
  speaker(void (*a)(owner&), const char* w, std::shared_ptr<owner> h = {})
      : act(a), word(w), hold(std::move(h)) {}
  ~speaker() override { word = " (freed)"; }
  void call(owner& self) override {
    if (act != nullptr) {
      act(self);
    }
    self.seen += word;
  }
};
static_assert(sizeof(speaker<false>) <= updaterslot<owner>::room);
static_assert(sizeof(speaker<true>) > updaterslot<owner>::room);

template <bool Heavy> void scenarios() {
  struct scenario {
    const char* name;
    // What the first callback does to the slot before it appends its own word.
    void (*act)(owner&);
    const char* seen;
  };
  const scenario table[] = {
      {"replaced", [](owner& o) { o.slot.template emplace<speaker<Heavy>>(o, nullptr, " second"); },
       "first second second"},
      {"cleared", [](owner& o) { o.slot.clear(o); }, "first"},
      {"replaced twice",
       [](owner& o) {
         o.slot.template emplace<speaker<Heavy>>(o, nullptr, " lost");
         o.slot.template emplace<speaker<Heavy>>(o, nullptr, " third");
       },
       "first third third"},
  };
  for (const auto& s : table) {
    auto o = std::make_shared<owner>();
    o->slot.template emplace<speaker<Heavy>>(*o, s.act, "first");
    for (int i = 0; i < 3; ++i) {
      o->slot.call(*o);
    }
    EXPECT_EQ(o->seen, s.seen) << s.name << (Heavy ? ", on the heap" : ", in the room");
  }
}
} // namespace

TEST(updaterslot, callback_that_replaces_or_clears_itself_finishes_its_call) {
  scenarios<false>();
  scenarios<true>();
}

TEST(updaterslot, callback_holding_its_owner_last_clears_itself_safely) {
  // The callback is the owner's only reference; clearing itself frees it after its call, which
  // destroys the owner, slot and all, only once the slot is done with it.
  for (const bool heavy : {false, true}) {
    // Not make_shared: no weak reference may keep the owner's memory once it is destroyed.
    std::shared_ptr<owner> o(new owner);
    owner* raw = o.get();
    bool destroyed = false;
    raw->destroyed = &destroyed;
    const auto clear = [](owner& self) { self.slot.clear(self); };
    if (heavy) {
      raw->slot.emplace<speaker<true>>(*raw, clear, "", std::move(o));
    } else {
      raw->slot.emplace<speaker<false>>(*raw, clear, "", std::move(o));
    }
    raw->slot.call(*raw);
    EXPECT_TRUE(destroyed) << (heavy ? "on the heap" : "in the room");
  }
}

TEST(updaterslot, every_callback_is_destroyed_once_whether_replaced_cleared_or_left) {
  // Small enough for the room; one that has `next` replaces itself with a new one counting
  // there, which then lives on the heap, since the room is still in use.
  struct counted final : updater {
    int* destroyed;
    int* next;
    counted(int& d, int* n) : destroyed(&d), next(n) {}
    ~counted() override { ++*destroyed; }
    void call(owner& self) override {
      if (next != nullptr) {
        self.slot.emplace<counted>(self, *next, nullptr);
      }
    }
  };
  static_assert(sizeof(counted) <= updaterslot<owner>::room);
  int first = 0;
  int second = 0;
  int third = 0;
  int fourth = 0;
  {
    auto o = std::make_shared<owner>();
    o->slot.emplace<counted>(*o, first, nullptr);
    // Replaced outside a call: the old one goes at once.
    o->slot.emplace<counted>(*o, second, &third);
    EXPECT_EQ(first, 1);
    // Replaced during its own call: kept until the call returns.
    o->slot.call(*o);
    EXPECT_EQ(second, 1);
    o->slot.call(*o);
    EXPECT_EQ(third, 0);
    // Cleared, then set again: back in the room.
    o->slot.clear(*o);
    EXPECT_EQ(third, 1);
    o->slot.emplace<counted>(*o, fourth, nullptr);
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(third, 1);
  EXPECT_EQ(fourth, 1);
}
