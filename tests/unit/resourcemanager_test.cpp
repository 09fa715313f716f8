/*
 * Checks how a resourcemanager works through its queue of names: prefetch adds names, and one
 * update takes the next and loads it as an image, a sound, both or neither. The tests see this
 * from outside, by the cache lines an update prints and the message it throws. The assets struct
 * supplies the mounted tree and the platform; expect_update runs one update and compares both
 * results.
 */
#include "resources/pixmappool.hpp"
#include "resources/resourcemanager.hpp"
#include "resources/soundmanager.hpp"
#include "sdl.hpp"
#include "support.hpp"
#include "tree.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// The tree uses these two files under many names, so the route taken follows from the name and not
// from the content.
const std::string image = LUNETTE_FIXTURES "/images/corners_64x32.avif";
const std::string sound = LUNETTE_FIXTURES "/sounds/tone_stereo_44k.ogg";

// A tree whose file names exercise the routing, and the platform a resource manager needs.
struct assets {
  tree files;
  platform sdl;

  assets() {
    files.fixture("a.avif", image)
        .fixture("A.AVIF", image)
        .fixture("a.ogg", sound)
        .fixture("a.OGG", sound)
        .fixture("x.ogg.bak", sound)
        .fixture("both.avif.ogg", image)
        .file("readme.txt", "not an asset")
        .mount();
  }
};

struct outcome {
  std::string out;
  std::string error;
};

// One update, with what it wrote and the message of what it threw.
outcome update(resourcemanager& resources) {
  outcome result;
  stdout_capture out;
  // Only std::runtime_error is turned into a result; another type of exception would leave the
  // function and fail the test.
  try {
    resources.update();
  } catch (const std::runtime_error& e) {
    result.error = e.what();
  }
  // Read after the catch, so lines printed before a throw are kept along with its message.
  result.out = out.take();
  return result;
}

void expect_update(resourcemanager& resources, const std::string& out,
                   const std::string& error = "") {
  const auto got = update(resources);
  EXPECT_EQ(got.out, out);
  EXPECT_EQ(got.error, error);
}
} // namespace

// The parts .avif and .ogg count anywhere in the name but only in small letters: x.ogg.bak is
// loaded as a sound, A.AVIF and a.OGG are passed over. A name that fits neither, even an empty
// one, gives no output and no error.
TEST(resourcemanager, update_routes_each_name_by_what_it_contains) {
  const struct {
    std::string name;
    std::string out;
    std::string error;
  } cases[] = {
      {"a.avif", "[pixmappool] cache miss: a.avif\n", ""},
      {"a.ogg", "[soundmanager] cache miss: a.ogg\n", ""},
      {"x.ogg.bak", "[soundmanager] cache miss: x.ogg.bak\n", ""},
      {"A.AVIF", "", ""},
      {"a.OGG", "", ""},
      {"readme.txt", "", ""},
      {"", "", ""},
      // Both: the image is loaded first, then the same bytes fail as a sound.
      {"both.avif.ogg",
       "[pixmappool] cache miss: both.avif.ogg\n[soundmanager] cache miss: both.avif.ogg\n",
       "[ov_open_callbacks] error while opening file"},
  };
  assets a;
  for (const auto& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\"");
    // A new manager for each name starts with empty caches and an empty queue, so a miss is
    // expected each time.
    resourcemanager resources(a.sdl.renderer(), a.sdl.device());
    resources.prefetch({c.name});
    expect_update(resources, c.out, c.error);
  }
}

TEST(resourcemanager, update_takes_one_name_per_call_in_queue_order) {
  assets a;
  resourcemanager resources(a.sdl.renderer(), a.sdl.device());
  expect_update(resources, "");
  resources.prefetch({"x.ogg.bak", "a.avif"});
  // An empty list must not take up a turn: the update after a.avif goes straight to a.ogg.
  resources.prefetch({});
  resources.prefetch({"a.ogg"});
  expect_update(resources, "[soundmanager] cache miss: x.ogg.bak\n");
  expect_update(resources, "[pixmappool] cache miss: a.avif\n");
  expect_update(resources, "[soundmanager] cache miss: a.ogg\n");
  expect_update(resources, "");
  expect_update(resources, "");
}

TEST(resourcemanager, loads_into_the_caches_it_hands_out) {
  assets a;
  resourcemanager resources(a.sdl.renderer(), a.sdl.device());
  resources.prefetch({"a.avif", "a.ogg", "a.avif"});
  expect_update(resources, "[pixmappool] cache miss: a.avif\n");
  expect_update(resources, "[soundmanager] cache miss: a.ogg\n");
  // A name queued twice is found in the cache on its second turn.
  expect_update(resources, "[pixmappool] cache hit: a.avif\n");
  stdout_capture out;
  // Asks the pools directly. A hit shows that update filled these very caches and not some of its
  // own.
  resources.pixmappool().get("a.avif");
  resources.soundmanager().get("a.ogg");
  EXPECT_EQ(out.take(), "[pixmappool] cache hit: a.avif\n[soundmanager] cache hit: a.ogg\n");
}

TEST(resourcemanager, failure_drops_only_the_failing_name) {
  assets a;
  resourcemanager resources(a.sdl.renderer(), a.sdl.device());
  // The failing image stands first and last, with a good sound between. This shows that a failure
  // neither blocks the queue nor removes the later entry of the same name.
  resources.prefetch({"missing.avif", "missing.ogg", "a.ogg", "missing.avif"});
  // The listing of the tree's root comes from the failed image read.
  const std::string listing =
      "A.AVIF\na.OGG\na.avif\na.ogg\nboth.avif.ogg\nreadme.txt\nx.ogg.bak\n";
  expect_update(resources, "[pixmappool] cache miss: missing.avif\n" + listing,
                "[PHYSFS_openRead] error while opening file: missing.avif, error: not found");
  expect_update(resources, "[soundmanager] cache miss: missing.ogg\n",
                "[PHYSFS_openRead] error while opening file: missing.ogg, error: not found");
  expect_update(resources, "[soundmanager] cache miss: a.ogg\n");
  // Still not cached: it misses again.
  expect_update(resources, "[pixmappool] cache miss: missing.avif\n" + listing,
                "[PHYSFS_openRead] error while opening file: missing.avif, error: not found");
  expect_update(resources, "");
}

// Unlike .avif, .png counts only at the end of the name and in capitals too: A.PNG is loaded,
// a.png.txt is not.
TEST(resourcemanager, update_takes_a_name_ending_in_png_as_an_image) {
  const struct {
    std::string name;
    std::string out;
  } cases[] = {
      {"a.png", "[pixmappool] cache miss: a.png\n"},
      {"A.PNG", "[pixmappool] cache miss: A.PNG\n"},
      {"a.png.txt", ""},
      // Loaded once, not a second time for its ".avif".
      {"a.avif.png", "[pixmappool] cache miss: a.avif.png\n"},
  };
  tree files;
  const std::string png = LUNETTE_FIXTURES "/images/corners_64x32.png";
  // a.avif.png holds PNG bytes and matches both image rules; a second load would add another cache
  // line to the output compared below.
  files.fixture("a.png", png).fixture("A.PNG", png).fixture("a.avif.png", png);
  files.file("a.png.txt", "not an asset").mount();
  platform sdl;
  for (const auto& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\"");
    resourcemanager resources(sdl.renderer(), sdl.device());
    resources.prefetch({c.name});
    expect_update(resources, c.out);
  }
}
