/*
 * Collects window settings through chained setters and builds a whole engine from them in
 * create(), which is const, so one factory can build several engines. Construction follows
 * dependencies: the renderer needs the window's handle, and the resource manager needs the
 * renderer and the audio device. The engine then takes over the parts and is registered for events
 * last.
 */
#include "engine/enginefactory.hpp"

#include "input/eventmanager.hpp"
#include "input/statemanager.hpp"
#include "platform/audiodevice.hpp"
#include "platform/glthread.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"
#include "resources/resourcemanager.hpp"
#include "world/entitymanager.hpp"

enginefactory& enginefactory::set_title(const std::string& title) {
  title_ = title;
  return *this;
}

enginefactory& enginefactory::set_width(int width) {
  width_ = width;
  return *this;
}

enginefactory& enginefactory::set_height(int height) {
  height_ = height;
  return *this;
}

enginefactory& enginefactory::set_fullscreen(bool fullscreen) {
  fullscreen_ = fullscreen;
  return *this;
}

enginefactory& enginefactory::set_resizable(bool resizable) {
  resizable_ = resizable;
  return *this;
}

std::shared_ptr<engine> enginefactory::create() const {
  std::shared_ptr<window> w;
  std::shared_ptr<renderer> r;
  {
    // Lives only while the window and the renderer are made; w and r are declared outside the
    // block to outlast it.
    const glthread driver_thread;
    w = std::make_shared<window>(title_, width_, height_, fullscreen_, resizable_);
    r = std::make_shared<renderer>(w->handle());
  }
  auto a = std::make_shared<audiodevice>();
  auto events = std::make_shared<eventmanager>();
  auto entities = std::make_shared<entitymanager>();
  auto states = std::make_shared<statemanager>();
  // Copies r and a, so this must come before the moves below empty them.
  auto resources = std::make_shared<resourcemanager>(r, a);
  auto e = std::make_shared<engine>(engine::parts{
      .window = std::move(w),
      .renderer = std::move(r),
      .audiodevice = std::move(a),
      .entitymanager = std::move(entities),
      .eventmanager = events,
      .resourcemanager = std::move(resources),
      .statemanager = states,
  });

  // The engine hears every event before the key record does.
  events->add_receiver(e);
  events->add_receiver(std::move(states));
  return e;
}
