/*
 * Runs a game's frames: each one updates the resource manager, drains the pending platform events,
 * updates the entities, draws them and then reports its duration to the loopables. Events come
 * before the update, so entities see the input of the same frame. A quit only clears the flag
 * tested between frames, so the frame in progress still finishes.
 */
#include "core/engine.hpp"

#include "core/framerate.hpp"

#include <SDL.h>

engine::engine(parts p)
    : loopables_{std::make_shared<framerate>()}, window_(std::move(p.window)),
      renderer_(std::move(p.renderer)), audiodevice_(std::move(p.audiodevice)),
      entitymanager_(std::move(p.entitymanager)), eventmanager_(std::move(p.eventmanager)),
      resourcemanager_(std::move(p.resourcemanager)), statemanager_(std::move(p.statemanager)) {}

void engine::add_loopable(std::shared_ptr<loopable> l) {
  loopables_.push_back(std::move(l));
}

void engine::remove_loopable(const std::shared_ptr<loopable>& l) {
  loopables_.remove(l);
}

void engine::run() {
  while (running_) {
    const Uint32 start = SDL_GetTicks();

    resourcemanager_->update();

    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      eventmanager_->dispatch(event);
    }

    entitymanager_->update();

    SDL_RenderClear(*renderer_);
    entitymanager_->draw();
    // Waits for the display's refresh: this paces the loop.
    SDL_RenderPresent(*renderer_);

    // Taken after the present, so the duration includes the wait for the display.
    const Uint32 delta = SDL_GetTicks() - start;
    for (const auto& each : loopables_) {
      each->loop(delta);
    }
  }
}

std::shared_ptr<entity> engine::spawn() {
  auto e = entitymanager_->create("TODO");
  entitymanager_->add(e);
  e->set_resourcemanager(resourcemanager_);
  return e;
}

void engine::destroy(std::shared_ptr<entity> e) {
  entitymanager_->remove(e);
}

bool engine::is_keydown(const keyevent& key) const {
  return statemanager_->is_keydown(key);
}

void engine::on_quit() {
  running_ = false;
}
