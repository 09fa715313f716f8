// resourcemanager: owner of the pixmap pool, the sound manager and the queue of file names to
// load ahead of use, one per frame; of the mixer that plays sounds over one another; and of the
// font pool, the texts' budget and the blank texture that texts and rectangles are drawn with.
#pragma once

#include "audio/mixer.hpp"
#include "graphics/appearance.hpp"
#include "graphics/text.hpp"
#include "graphics/texture.hpp"
#include "platform/audiodevice.hpp"
#include "platform/renderer.hpp"

#include <list>
#include <memory>
#include <string>
#include <vector>

// Behind pointers, so that a unit using the queue or the mixer alone does not include the caches.
class fontpool;
class pixmappool;
class soundmanager;

class resourcemanager final : public appearance::supplies {
public:
  resourcemanager(std::shared_ptr<renderer> renderer, std::shared_ptr<audiodevice> device);
  ~resourcemanager();
  resourcemanager(const resourcemanager&) = delete;
  resourcemanager& operator=(const resourcemanager&) = delete;

  ::pixmappool& pixmappool() { return *pixmappool_; }
  ::soundmanager& soundmanager() { return *soundmanager_; }
  ::mixer& mixer() { return mixer_; }

  // The named sound, from the sound manager, played at once: whatever still plays stops, mixed
  // sounds and music included.
  void play_sound(const std::string& filename);
  // The named sound over whatever plays, at a volume from 0 to 1 (see mixer::gain).
  void mix_sound(const std::string& filename, double volume);

  // What texts and rectangles are drawn with: the fonts, where texts go (the renderer, its limits
  // and the budget of all texts), and one white texture that rectangles are tinted from.
  std::shared_ptr<::font> font(const std::string& filename, int pixels) override;
  text::target texts() const override;
  std::shared_ptr<const texture> blank() override;

  // Appends the names to the back of the queue, in order.
  void prefetch(const std::vector<std::string>& filenames);

  // Takes one name off the front and loads it: into the pixmap pool if it contains ".avif" or
  // ends in ".png" (in any case), into the sound manager if it contains ".ogg", both if both. A
  // failed load throws, with the name already gone from the queue.
  void update();

private:
  std::list<std::string> queue_;
  std::unique_ptr<::pixmappool> pixmappool_;
  std::unique_ptr<::soundmanager> soundmanager_;
  ::mixer mixer_;
  std::shared_ptr<::renderer> renderer_;
  std::unique_ptr<::fontpool> fontpool_;
  std::shared_ptr<textbudget> text_budget_ = std::make_shared<textbudget>();
  std::shared_ptr<const texture> blank_;
};
