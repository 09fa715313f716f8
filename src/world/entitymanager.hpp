// entitymanager: the listed entities in spawn order, which the main loop's update pass walks
// front to back and its draw pass in layer order.
#pragma once

#include "world/entity.hpp"

#include <SDL.h>
#include <memory>
#include <string>
#include <vector>

class motions;

class entitymanager {
public:
  entitymanager();
  ~entitymanager();
  entitymanager(const entitymanager&) = delete;
  entitymanager& operator=(const entitymanager&) = delete;

  // A new entity, not listed yet. Entities made here lie next to each other in memory, in the
  // order they were made, each starting a cache line, so that the passes read them as a stream.
  std::shared_ptr<entity> create(const std::string& id);
  // Appends at the end: an entity added during a walk is reached later in that walk.
  void add(std::shared_ptr<entity> e);
  // Removes every element pointing at the same entity; an entity not listed is ignored.
  void remove(const std::shared_ptr<entity>& e);
  // In spawn order; during a walk, removed entities leave empty elements behind.
  const std::vector<std::shared_ptr<entity>>& entities() const { return entities_; }

  // The main loop's passes: every listed entity's update(), then every one's draw(). Each asks
  // for the memory of the entity two places ahead, which the list alone does not bring in, and
  // the update pass for what the next one's callback reads.
  void update() {
    walk_with([](entity& e) { e.update(); }, [](const entity& ahead) { ahead.prefetch_update(); },
              [](const entity& next) { next.prefetch_callback(); });
  }
  // The native motion's passes (world/motion.hpp), around the update pass: rates, tweens and
  // lifetimes before it, so that a callback sees, and may overrule, where motion put its entity
  // this frame; following and emitting after it, so that a follower is placed where its leader's
  // callback put it. An entity whose lifetime ends is destroyed as Engine:destroy does.
  void advance(double dt);
  void settle(double dt);
  ::motions& motions() { return *motions_; }
  // Raised by an entity whose layer changes.
  void layer_changed() { reorder_ = true; }

  // Draws in spawn order until some entity has a layer; then in layer order, which is sorted
  // again only after a layer changed. Drawing runs no script, so the order holds for the pass.
  void draw() {
    walk_drawn([](const entity& e) { e.draw(); });
  }
  // The same through a camera: the layers it leaves alone are drawn as above, the others where
  // it shows them, and an entity wholly out of its view costs no draw call.
  void draw(const camera& through) {
    const camera::frame view = through.begin_frame();
    walk_drawn([&](const entity& e) {
      if (view.fixed(e.get_layer())) {
        e.draw();
      } else {
        e.draw(view);
      }
    });
  }
  // Calls f on every listed entity in the order the draw pass draws them.
  template <typename F> void walk_drawn(F&& f) {
    if (reorder_) {
      sort_layers();
    }
    if (!layered_) {
      walk_with(
          f, [](const entity& ahead) { ahead.prefetch_draw(); }, [](const entity&) {});
      return;
    }
    for (size_t i = 0; i < order_.size(); ++i) {
      if (i + 2 < order_.size()) {
        order_[i + 2]->prefetch_draw();
      }
      f(*order_[i]);
    }
  }

private:
  // Calls f on every listed entity, front to back. Callbacks may add and remove entities, the one
  // being called included. The entities lie in one array and are called through the list's own
  // reference; the walk pins the entity it calls in its own record (platform/pinning.hpp), with
  // no count taken per entity: removing that entity defers the release of its list reference
  // until its call returns. Removals during a walk leave empty elements, erased when the
  // outermost walk ends, so nobody pays for them while nothing is removed.
  template <typename F, typename P, typename N>
  void walk_with(F&& f, P&& prefetch, N&& prefetch_next) {
    walk frame(*this);
    // The size is read again each time: entities appended during the walk are reached.
    for (size_t i = 0; i < entities_.size(); ++i) {
      if (i + 2 < entities_.size() && entities_[i + 2]) {
        prefetch(*entities_[i + 2]);
      }
      if (i + 1 < entities_.size() && entities_[i + 1]) {
        prefetch_next(*entities_[i + 1]);
      }
      if (entity* e = entities_[i].get()) {
        frame.pinned = e;
        f(*e);
        frame.pinned = nullptr;
        frame.deferred.reset();
      }
    }
  }

  // One walk under way; walks nest when a callback runs the main loop itself.
  struct walk {
    explicit walk(entitymanager& m) : manager(m), outer(m.walks_) { manager.walks_ = this; }
    ~walk();
    walk(const walk&) = delete;
    walk& operator=(const walk&) = delete;

    entitymanager& manager;
    walk* outer;
    // The entity whose call runs.
    entity* pinned = nullptr;
    // Its list reference when it was removed during the call, released as the call returns.
    std::shared_ptr<entity> deferred;
  };

  void sort_layers();

  // Where create() takes the entities' memory from (a type of entitymanager.cpp).
  std::shared_ptr<void> pool_;
  std::vector<std::shared_ptr<entity>> entities_;
  walk* walks_ = nullptr;
  bool holes_ = false;
  // Raised by an entity whose layer changes.
  bool reorder_ = false;
  // Whether some entity has a layer other than 0; order_ holds the draw order then.
  bool layered_ = false;
  std::vector<entity*> order_;
  // The id of the entity made last, shared with the next made with the same one.
  std::shared_ptr<const std::string> last_id_;
  // The motions of listed entities; each entity's goes as it leaves the list.
  std::unique_ptr<::motions> motions_;
};
