// engine: owner of one running game's platform handles and managers, and its main loop. It is an
// event receiver itself: a quit event ends the loop.
#pragma once

#include "core/audiodevice.hpp"
#include "world/entity.hpp"
#include "world/entitymanager.hpp"
#include "input/eventmanager.hpp"
#include "input/eventreceiver.hpp"
#include "core/loopable.hpp"
#include "core/renderer.hpp"
#include "resources/resourcemanager.hpp"
#include "input/statemanager.hpp"
#include "core/window.hpp"

#include <list>
#include <memory>

class engine : public eventreceiver {
public:
  engine();

  void set_window(std::shared_ptr<::window> window);
  void set_renderer(std::shared_ptr<::renderer> renderer);
  void set_audiodevice(std::shared_ptr<::audiodevice> audiodevice);
  void set_eventmanager(std::shared_ptr<::eventmanager> eventmanager);
  void set_entitymanager(std::shared_ptr<::entitymanager> entitymanager);
  void set_statemanager(std::shared_ptr<::statemanager> statemanager);
  void set_resourcemanager(std::shared_ptr<::resourcemanager> resourcemanager);
  std::shared_ptr<::resourcemanager> resourcemanager() const { return resourcemanager_; }

  // Appended to the loopables, called at the end of every later frame; removed again by
  // remove_loopable.
  void add_loopable(std::shared_ptr<loopable> l);
  void remove_loopable(const std::shared_ptr<loopable>& l);

  // Runs frames until a quit event; returns at once once a quit has been seen.
  void run();
  // A new entity, updated and drawn after every entity spawned before it.
  std::shared_ptr<entity> spawn();
  // Takes the entity out of the update and draw passes; it lives on while anyone holds it.
  void destroy(std::shared_ptr<entity> e);
  bool is_keydown(const keyevent& key) const;

  void on_quit() override;

private:
  bool running_ = true;
  std::list<std::shared_ptr<loopable>> loopables_;
  std::shared_ptr<::window> window_;
  std::shared_ptr<::renderer> renderer_;
  std::shared_ptr<::audiodevice> audiodevice_;
  std::shared_ptr<::entitymanager> entitymanager_;
  std::shared_ptr<::eventmanager> eventmanager_;
  std::shared_ptr<::resourcemanager> resourcemanager_;
  std::shared_ptr<::statemanager> statemanager_;
};
