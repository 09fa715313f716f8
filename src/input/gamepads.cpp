/*
 * Keeps two lists: pads opened in answer to SDL's device events, and virtual joysticks the game
 * moves itself. handle fills the first list and marks button edges in it, which next_frame wipes,
 * so next_frame has to run before a frame's events are handled and not between them and the
 * queries. Held buttons and axes are not stored; they are asked of SDL at each query. A virtual
 * pad enters the first list through the same added event as a real one, so the two share ids but
 * hold separate handles.
 */
#include "input/gamepads.hpp"

#include "platform/failure.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <utility>

namespace {
// Guards both the casts to SDL's enum and the bitsets, whose set and test throw std::out_of_range
// past the end.
bool valid_button(int button) {
  return button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX;
}

// NaN is taken out first: std::clamp would let it through, and converting it to an integer in
// rumble is undefined.
double unit(double value) {
  return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}
} // namespace

// A game that uses no pad must start where pads cannot: without the subsystem none connects.
gamepads::gamepads() : started_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

// The lists are emptied by hand because members are destroyed only after this body, when the
// subsystem their handles belong to would already have been quit. SDL counts the starts of a
// subsystem, so a failed start must not be paired with a quit.
gamepads::~gamepads() {
  pads_.clear();
  virtual_.clear();
  if (started_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

void gamepads::next_frame() {
  for (auto& each : pads_) {
    each.pressed.reset();
    each.released.reset();
  }
}

void gamepads::handle(const SDL_Event& event) {
  switch (event.type) {
  case SDL_CONTROLLERDEVICEADDED: {
    // `which` is a device index here, an instance id in every other controller event.
    const int32_t id = SDL_JoystickGetDeviceInstanceID(event.cdevice.which);
    // A negative id means the device index no longer names a device. A pad already listed is
    // skipped too, or it would appear twice in connected.
    if (id < 0 || find(id) != nullptr) {
      return;
    }
    if (SDL_GameController* opened = SDL_GameControllerOpen(event.cdevice.which)) {
      // Growing the list may move its elements, so a pointer from find must not be kept across
      // events.
      pads_.push_back({id, std::unique_ptr<SDL_GameController, closer>(opened), {}, {}});
    }
    return;
  }
  case SDL_CONTROLLERDEVICEREMOVED:
    // Erasing the entry closes the controller through its deleter; from then on queries for this
    // id take the unconnected path.
    std::erase_if(pads_, [&](const pad& p) { return p.id == event.cdevice.which; });
    return;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP:
    if (pad* p = find(event.cbutton.which); p != nullptr && valid_button(event.cbutton.button)) {
      (event.type == SDL_CONTROLLERBUTTONDOWN ? p->pressed : p->released).set(event.cbutton.button);
    }
    return;
  default:
    return;
  }
}

std::vector<int32_t> gamepads::connected() const {
  std::vector<int32_t> ids;
  for (const auto& each : pads_) {
    ids.push_back(each.id);
  }
  return ids;
}

std::string gamepads::name(int32_t id) const {
  const pad* p = find(id);
  // SDL may return null for a controller without a name, and a std::string must not be built from
  // null.
  const char* text = p != nullptr ? SDL_GameControllerName(p->controller.get()) : nullptr;
  return text != nullptr ? text : "";
}

// Reads the state SDL has now, while is_pressed and is_released read recorded edges: a button
// tapped within one frame is not down here, yet is both pressed and released there.
bool gamepads::is_down(int32_t id, int button) const {
  const pad* p = find(id);
  return p != nullptr && valid_button(button) &&
         SDL_GameControllerGetButton(p->controller.get(),
                                     static_cast<SDL_GameControllerButton>(button)) != 0;
}

bool gamepads::is_pressed(int32_t id, int button) const {
  const pad* p = find(id);
  return p != nullptr && valid_button(button) && p->pressed.test(static_cast<size_t>(button));
}

bool gamepads::is_released(int32_t id, int button) const {
  const pad* p = find(id);
  return p != nullptr && valid_button(button) && p->released.test(static_cast<size_t>(button));
}

double gamepads::axis(int32_t id, int which) const {
  const pad* p = find(id);
  if (p == nullptr || which < 0 || which >= SDL_CONTROLLER_AXIS_MAX) {
    return 0.0;
  }
  return axis_value(
      SDL_GameControllerGetAxis(p->controller.get(), static_cast<SDL_GameControllerAxis>(which)));
}

// Rescaling what lies past the dead zone makes the value grow from 0 at its edge instead of
// jumping. With 0.15, a raw 16384 is about 0.5 and gives (0.5 - 0.15) / 0.85, about 0.41; full
// travel still gives 1. The sign is put back at the end.
double gamepads::axis_value(int16_t raw) const {
  // -32768 and 32767 are both full travel.
  const double value = std::max(-1.0, raw / 32767.0);
  const double size = std::abs(value);
  if (size <= deadzone_) {
    return 0.0;
  }
  return std::copysign((size - deadzone_) / (1.0 - deadzone_), value);
}

void gamepads::set_deadzone(double deadzone) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  // Excluding 1 keeps the divisor in axis_value above 0.
  if (!(deadzone >= 0.0 && deadzone < 1.0)) {
    throw failure::error("Engine.set_gamepad_deadzone", "dead zone out of range",
                         fmt::format("{}, expected a number from 0 to below 1",
                                     std::isnan(deadzone) ? "nan" : fmt::format("{}", deadzone)));
  }
  deadzone_ = deadzone;
}

bool gamepads::rumble(int32_t id, double low, double high, double seconds) const {
  const pad* p = find(id);
  if (p == nullptr) {
    return false;
  }
  // SDL counts in milliseconds; a minute is longer than any game asks.
  const double ms = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, 60.0) * 1000.0;
  // A strength of 0.5 becomes 32767, as the cast drops the fraction.
  return SDL_GameControllerRumble(p->controller.get(), static_cast<Uint16>(unit(low) * 65535.0),
                                  static_cast<Uint16>(unit(high) * 65535.0),
                                  static_cast<Uint32>(ms)) == 0;
}

const gamepads::pad* gamepads::find(int32_t id) const {
  const auto found =
      std::find_if(pads_.begin(), pads_.end(), [id](const pad& p) { return p.id == id; });
  return found != pads_.end() ? &*found : nullptr;
}

gamepads::pad* gamepads::find(int32_t id) {
  // Shares the const search; casting const away is allowed because this overload only runs on a
  // gamepads that is not const.
  return const_cast<pad*>(std::as_const(*this).find(id));
}

void gamepads::joystick_closer::operator()(SDL_Joystick* j) const {
  // The id is read before the close, after which the handle may no longer be used.
  const SDL_JoystickID id = SDL_JoystickInstanceID(j);
  SDL_JoystickClose(j);
  // The device index of a virtual pad is only known by looking for its id.
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    // Device indices shift as devices come and go, so the one attach_virtual got cannot be relied
    // on here. The loop ends after the detach, which shifts them again.
    if (SDL_JoystickGetDeviceInstanceID(index) == id && SDL_JoystickIsVirtual(index)) {
      SDL_JoystickDetachVirtual(index);
      return;
    }
  }
}

int32_t gamepads::attach_virtual() {
  if (!started_) {
    throw failure::error("SDL_JoystickAttachVirtual", "failed to attach a virtual gamepad",
                         "the game controller subsystem did not start");
  }
  if (virtual_.size() >= max_virtual) {
    throw failure::error("SDL_JoystickAttachVirtual", "failed to attach a virtual gamepad",
                         fmt::format("{} are attached, the most an engine may have", max_virtual));
  }
  // The game drives these pads itself, so they must move whether or not its window has the focus
  // (an offscreen window never has it).
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Allocated on its own so that the address given to SDL as userdata stays the same when virtual_
  // grows and its entries move.
  auto rumble = std::make_unique<motors>();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.userdata = rumble.get();
  // A lambda without captures converts to the plain function pointer SDL wants; the motors come in
  // through userdata, and 0 reports success.
  desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
    *static_cast<motors*>(userdata) = {low, high};
    return 0;
  };
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    throw failure::error("SDL_JoystickAttachVirtual", "failed to attach a virtual gamepad",
                         failure::sdl_text());
  }
  virtual_pad opened{std::move(rumble),
                     std::unique_ptr<SDL_Joystick, joystick_closer>(SDL_JoystickOpen(index))};
  if (!opened.joystick) {
    // The error text is copied first, since the detach may replace it. With no handle there is no
    // deleter to detach the device, so it is done here.
    const std::string why = failure::sdl_text();
    SDL_JoystickDetachVirtual(index);
    throw failure::error("SDL_JoystickOpen", "failed to open a virtual gamepad", why);
  }
  const int32_t id = SDL_JoystickInstanceID(opened.joystick.get());
  virtual_.push_back(std::move(opened));
  return id;
}

const gamepads::virtual_pad* gamepads::find_virtual(int32_t id) const {
  for (const auto& each : virtual_) {
    if (SDL_JoystickInstanceID(each.joystick.get()) == id) {
      return &each;
    }
  }
  return nullptr;
}

void gamepads::set_virtual_button(int32_t id, int button, bool down) {
  if (const virtual_pad* v = find_virtual(id); v != nullptr && valid_button(button)) {
    SDL_JoystickSetVirtualButton(v->joystick.get(), button, down ? 1 : 0);
  }
}

void gamepads::set_virtual_axis(int32_t id, int which, double value) {
  const virtual_pad* v = find_virtual(id);
  if (v == nullptr || which < 0 || which >= SDL_CONTROLLER_AXIS_MAX) {
    return;
  }
  const bool trigger =
      which == SDL_CONTROLLER_AXIS_TRIGGERLEFT || which == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  // Triggers have no negative half, so their lower bound is 0.
  const double clamped = std::isnan(value) ? 0.0 : std::clamp(value, trigger ? 0.0 : -1.0, 1.0);
  // SDL maps a trigger's whole raw travel onto 0..1, a stick's onto -1..1.
  const double raw = trigger ? clamped * 65535.0 - 32768.0 : clamped * 32767.0;
  // A trigger at 0 gives -32768 and at 1 gives 32767; a stick at 0.5 gives 16383.5, rounded to
  // 16384. The clamp above keeps the result within 16 bits.
  SDL_JoystickSetVirtualAxis(v->joystick.get(), which, static_cast<Sint16>(std::lround(raw)));
}

bool gamepads::detach_virtual(int32_t id) {
  return std::erase_if(virtual_, [id](const virtual_pad& each) {
           return SDL_JoystickInstanceID(each.joystick.get()) == id;
         }) > 0;
}

std::pair<double, double> gamepads::virtual_rumble(int32_t id) const {
  const virtual_pad* v = find_virtual(id);
  if (v == nullptr) {
    return {0.0, 0.0};
  }
  return {v->rumble->low / 65535.0, v->rumble->high / 65535.0};
}
