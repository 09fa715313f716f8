/*
 * Runs a string cache against a loader that counts its calls and can be told to throw, then
 * compares three things: the hit and miss lines captured from stdout, the number of loads, and the
 * identity of the returned objects. The capture is opened before the first lookup, because the
 * expected text starts with that lookup's miss line. Both tests build their own cache, so no entry
 * carries over between them.
 */
#include "resources/cache.hpp"
#include "support.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace {
// A cache of strings whose loader counts its calls and fails, as an unreadable file does, while
// `failing` is set.
struct counted {
  // The owner's name is a temporary: the cache must keep its own copy.
  cache<std::string> strings{std::string("test") + "cache"};
  // Counts attempts, failed ones included, since the increment comes before the throw.
  int loads = 0;
  bool failing = false;

  std::shared_ptr<std::string> get(const std::string& name) {
    return strings.get(name, [&] {
      ++loads;
      if (failing) {
        throw std::runtime_error("cannot load " + name);
      }
      return std::make_shared<std::string>(name);
    });
  }
};
} // namespace

TEST(cache, loads_on_a_miss_and_gives_the_same_object_on_a_hit) {
  counted c;
  stdout_capture out;
  const auto first = c.get("a");
  const auto second = c.get("a");
  const auto other = c.get("b");
  EXPECT_EQ(out.take(), "[testcache] cache miss: a\n"
                        "[testcache] cache hit: a\n"
                        "[testcache] cache miss: b\n");
  EXPECT_EQ(c.loads, 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, "a");
  // Comparing shared_ptrs compares addresses, so a second string with equal text would fail here.
  EXPECT_EQ(first, second);
  EXPECT_EQ(*other, "b");
}

TEST(cache, failed_load_caches_nothing_and_a_later_success_is_kept) {
  counted c;
  c.failing = true;
  stdout_capture out;
  const std::string first = message_of([&] { c.get("a"); });
  const std::string again = message_of([&] { c.get("a"); });
  c.failing = false;
  const auto loaded = c.get("a");
  const auto kept = c.get("a");
  EXPECT_EQ(out.take(), "[testcache] cache miss: a\n"
                        "[testcache] cache miss: a\n"
                        "[testcache] cache miss: a\n"
                        "[testcache] cache hit: a\n");
  EXPECT_EQ(first, "cannot load a");
  EXPECT_EQ(again, "cannot load a");
  // Two failed loads and one successful one; the final hit adds none.
  EXPECT_EQ(c.loads, 3);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded, kept);
}
