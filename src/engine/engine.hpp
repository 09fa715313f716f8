// engine: owner of one running game's platform handles and managers, and its main loop. It is an
// event receiver itself: a quit event ends the loop.
#pragma once

#include "engine/frameclock.hpp"
#include "input/eventlistener.hpp"
#include "input/eventreceiver.hpp"
#include "input/gamepads.hpp"

#include <cstddef>
#include <list>
#include <memory>
#include <utility>
#include <vector>

// Held and handed out by pointer or reference: a unit that uses one includes its header.
class audiodevice;
class camera;
class entity;
class entitymanager;
class eventmanager;
class loopable;
class renderer;
class resourcemanager;
class statemanager;
class window;
class world;

class engine : public eventreceiver {
public:
  // Everything one running game needs, built by enginefactory::create. Released in reverse
  // order, so the renderer goes before the window.
  struct parts {
    std::shared_ptr<::window> window;
    std::shared_ptr<::renderer> renderer;
    std::shared_ptr<::audiodevice> audiodevice;
    std::shared_ptr<::entitymanager> entitymanager;
    std::shared_ptr<::eventmanager> eventmanager;
    std::shared_ptr<::resourcemanager> resourcemanager;
    std::shared_ptr<::statemanager> statemanager;
  };

  // Running, with its frame-rate meter as the one loopable. Every part must be set.
  explicit engine(parts p);

  ::renderer& renderer() { return *parts_.renderer; }
  ::eventmanager& eventmanager() { return *parts_.eventmanager; }
  ::entitymanager& entitymanager() { return *parts_.entitymanager; }
  ::resourcemanager& resourcemanager() { return *parts_.resourcemanager; }
  const ::statemanager& statemanager() const { return *parts_.statemanager; }
  ::window& window() { return *parts_.window; }
  ::gamepads& gamepads() { return pads_; }
  const ::gamepads& gamepads() const { return pads_; }
  // The view the draw pass shows the world through, made at the first call: until then the
  // entities are drawn where they are.
  const std::shared_ptr<::camera>& camera();

  // While a listener is set and listening, a frame takes at most this many events from SDL's
  // queue; the rest wait there for the next frame, in order.
  static constexpr size_t events_per_frame = 4096;
  // Sees every event after the receivers, until replaced; nullptr for none. Gives the one it
  // replaces. The listener must outlive its time here.
  eventlistener* set_listener(eventlistener* l) { return std::exchange(listener_, l); }

  // Appended to the loopables, called at the end of every later frame; removed again by
  // remove_loopable.
  void add_loopable(std::shared_ptr<loopable> l);
  void remove_loopable(const std::shared_ptr<loopable>& l);

  // Runs frames until a quit event; returns at once once a quit has been seen.
  void run();
  // The draw pass of a frame: through the camera once there is one. `flush` hands the driver
  // what was drawn, as run() does; without, the pass alone, and presenting draws it
  // (benchmarks).
  void draw_entities(bool flush = true);
  // A new entity, updated and drawn after every entity spawned before it.
  std::shared_ptr<entity> spawn();
  // Takes the entity out of the update and draw passes; it lives on while anyone holds it.
  void destroy(std::shared_ptr<entity> e);
  bool is_keydown(const keyevent& key) const;

  // The clock of the frame being run: see frameclock.
  double delta() const { return clock_.delta(); }
  double elapsed() const { return clock_.elapsed(); }

  // Physics worlds (physics/world.hpp), stepped after the update pass in the order added, and
  // told of every entity destroyed; one that its script destroyed is dropped.
  void add_world(std::shared_ptr<::world> w);

  // Ends run() at the end of the current frame, as a quit event does.
  void quit();
  void on_quit() override;

private:
  // One refresh of the window's display in seconds, the length of a first frame.
  double refresh_interval() const;

  // Polls and delivers one frame's events.
  void take_events();
  void advance_worlds();

  bool running_ = true;
  eventlistener* listener_ = nullptr;
  ::gamepads pads_;
  std::list<std::shared_ptr<loopable>> loopables_;
  parts parts_;
  frameclock clock_;
  std::shared_ptr<::camera> camera_;
  std::vector<std::shared_ptr<::world>> worlds_;
};
