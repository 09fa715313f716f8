#include "engine/engine.hpp"

#include "engine/framerate.hpp"
#include "graphics/camera.hpp"
#include "input/eventmanager.hpp"
#include "input/statemanager.hpp"
#include "physics/world.hpp"
#include "platform/fixedtext.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"
#include "resources/resourcemanager.hpp"
#include "world/entitymanager.hpp"

#include <SDL.h>

engine::engine(parts p) : loopables_{std::make_shared<framerate>()}, parts_(std::move(p)) {}

void engine::add_loopable(std::shared_ptr<loopable> l) {
  loopables_.push_back(std::move(l));
}

void engine::remove_loopable(const std::shared_ptr<loopable>& l) {
  loopables_.remove(l);
}

void engine::run() {
  while (running_) {
    const Uint32 start = SDL_GetTicks();
    // The load before the first frame is no frame's time.
    clock_.tick(SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency(),
                clock_.started() ? 0.0 : refresh_interval());

    parts_.resourcemanager->update();

    parts_.statemanager->next_frame();
    pads_.next_frame();
    take_events();

    parts_.entitymanager->advance(clock_.delta());
    parts_.entitymanager->update();
    if (!worlds_.empty()) {
      advance_worlds();
    }
    parts_.entitymanager->settle(clock_.delta());
    // The sounds the callbacks started, mixed once for the whole frame.
    parts_.resourcemanager->mixer().update();

    SDL_RenderClear(*parts_.renderer);
    draw_entities();
    // Waits for the display's refresh: this paces the loop.
    SDL_RenderPresent(*parts_.renderer);

    const Uint32 delta = SDL_GetTicks() - start;
    for (const auto& each : loopables_) {
      each->loop(delta);
    }
  }
}

void engine::draw_entities(bool flush) {
  if (camera_) {
    parts_.entitymanager->draw(*camera_);
  } else {
    parts_.entitymanager->draw();
  }
  if (flush) {
    parts_.renderer->quads().flush();
  }
}

void engine::take_events() {
  SDL_Event event;
  // A listener may quit, raise, or push more events than it takes: the bound keeps the frame
  // finite, and what it leaves stays queued, in order, for the next frame.
  for (size_t taken = 0; SDL_PollEvent(&event) != 0; ++taken) {
    parts_.eventmanager->dispatch(event);
    pads_.handle(event);
    if (listener_ != nullptr && listener_->listening()) {
      listener_->on_event(event);
      if (taken + 1 >= events_per_frame) {
        break;
      }
    }
  }
}

std::shared_ptr<entity> engine::spawn() {
  auto e = parts_.entitymanager->create(fixedtext::entity_id);
  parts_.entitymanager->add(e);
  e->set_resourcemanager(parts_.resourcemanager);
  return e;
}

void engine::destroy(std::shared_ptr<entity> e) {
  parts_.entitymanager->remove(e);
  for (const auto& w : worlds_) {
    w->forget(*e);
  }
}

void engine::add_world(std::shared_ptr<::world> w) {
  worlds_.push_back(std::move(w));
}

void engine::advance_worlds() {
  // A contact callback may make worlds, which are appended, or destroy them: the size is read
  // again, and worlds destroyed by their scripts are dropped once none is being stepped.
  for (size_t i = 0; i < worlds_.size(); ++i) {
    const auto w = worlds_[i];
    w->advance(clock_.delta());
  }
  std::erase_if(worlds_, [](const std::shared_ptr<::world>& w) { return w->cleared(); });
}

bool engine::is_keydown(const keyevent& key) const {
  return parts_.statemanager->is_keydown(key);
}

double engine::refresh_interval() const {
  // 60 Hz where the display does not say.
  SDL_DisplayMode mode{};
  // A negative index means SDL found no display; the chain then stops before asking for a mode,
  // and 1/60 s, about 0.0167, is returned.
  const int display = SDL_GetWindowDisplayIndex(parts_.window->handle());
  const bool known =
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
  return 1.0 / (known ? mode.refresh_rate : 60);
}

const std::shared_ptr<::camera>& engine::camera() {
  if (!camera_) {
    camera_ = std::make_shared<::camera>(parts_.renderer);
  }
  return camera_;
}

void engine::quit() {
  running_ = false;
}

void engine::on_quit() {
  quit();
}
