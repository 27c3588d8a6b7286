/*
 * Connects one engine to its input: definitions come from a mutex-guarded list shared by the
 * process, and each system copies that list when its version number changes. A pre-update hook
 * drives the frame, first the InputState, then the touch controls, whose stick events are handed
 * to the subscribers. Reading the current system goes through the engine's services, so those
 * calls need a current engine, while defining or listing axes does not.
 */
#include "engine/input/InputSystem.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <mutex>

namespace engine {

namespace {

// Negative keys come before positive ones in the parameters, the reverse of the order in
// InputAxis.
InputAxis Keys(std::string name, std::string negative, std::string positive, std::string altNegative = {},
               std::string altPositive = {}) {
  InputAxis a;
  a.name = std::move(name);
  a.negativeButton = std::move(negative);
  a.positiveButton = std::move(positive);
  a.altNegativeButton = std::move(altNegative);
  a.altPositiveButton = std::move(altPositive);
  return a;
}

InputAxis Button(std::string name, std::string key, std::string alt = {}) {
  InputAxis a = Keys(std::move(name), {}, std::move(key), {}, std::move(alt));
  // Rates this high remove the smoothing in practice: at 0.016 s a step is 16 units, so the value
  // reaches 0 or 1 in one frame.
  a.gravity = 1000.0f;
  a.sensitivity = 1000.0f;
  return a;
}

InputAxis Movement(std::string name, InputAxis::Kind kind, int axis, float sensitivity) {
  InputAxis a;
  a.name = std::move(name);
  a.kind = kind;
  a.axis = axis;
  a.sensitivity = sensitivity;
  // Without a dead zone small values pass unchanged. InputState smooths only the Keys kind, so
  // snap has no part here.
  a.dead = 0.0f;
  a.snap = false;
  return a;
}

struct AxisRegistry {
  std::mutex mutex;
  int version = 0;
  std::vector<InputAxis> axes = {
      Keys("Horizontal", "left", "right", "a", "d"),
      Keys("Vertical", "down", "up", "s", "w"),
      Button("Fire1", "left ctrl", "mouse 0"),
      Button("Fire2", "left alt", "mouse 1"),
      Button("Fire3", "left shift", "mouse 2"),
      Button("Jump", "space"),
      Button("Submit", "return", "enter"),
      Button("Cancel", "escape"),
      Movement("Mouse X", InputAxis::Kind::MouseMovement, 0, 0.1f),
      Movement("Mouse Y", InputAxis::Kind::MouseMovement, 1, 0.1f),
      Movement("Mouse ScrollWheel", InputAxis::Kind::MouseMovement, 2, 0.1f),
      Movement("Joystick Move X", InputAxis::Kind::Joystick, 0, 1.0f),
      Movement("Joystick Move Y", InputAxis::Kind::Joystick, 1, 1.0f),
      Movement("Joystick Look X", InputAxis::Kind::Joystick, 3, 1.0f),
      Movement("Joystick Look Y", InputAxis::Kind::Joystick, 4, 1.0f),
  };
};

AxisRegistry& Registry() {
  // Built on first use, so a definition added during static initialization in another source file
  // still finds a constructed registry.
  static AxisRegistry registry;
  return registry;
}

}  // namespace

void InputSystem::DefineAxis(InputAxis axis) {
  AxisRegistry& r = Registry();
  const std::lock_guard lock(r.mutex);
  r.axes.push_back(std::move(axis));
  ++r.version;
}

std::vector<InputAxis> InputSystem::Axes(int* version) {
  AxisRegistry& r = Registry();
  const std::lock_guard lock(r.mutex);
  // List and version are read under one lock. Taken separately, a definition added in between
  // could leave a caller with an old list marked as current.
  if (version) *version = r.version;
  return r.axes;
}

InputSystem::InputSystem() {
  input.SetAxes(Axes(&axesVersion_));
  // The hook captures this, so the system has to stay alive and in place for as long as the engine
  // runs its hooks.
  Engine::Current().AddPreUpdateHook([this] { BeginFrame(); });
}

InputSystem& InputSystem::Current() { return Engine::Current().Service<InputSystem>(); }

void InputSystem::BeginFrame() {
  {
    // The inner block frees the mutex before listeners run. A listener that defines an axis would
    // otherwise lock the same non-recursive mutex again on this thread.
    AxisRegistry& r = Registry();
    const std::lock_guard lock(r.mutex);
    if (r.version != axesVersion_) {
      axesVersion_ = r.version;
      input.SetAxes(r.axes);
    }
  }
  const float dt = Time::unscaledDeltaTime();
  input.BeginFrame(dt);
  events_.clear();
  // Runs even without subscribers, since the controls must advance each frame; only the dispatch
  // below is skipped.
  touch.BeginFrame(dt, events_);
  if (events_.empty() || subscriptions_.empty()) return;
  // A listener may subscribe or unsubscribe while it runs.
  const std::vector<Subscription> listeners = subscriptions_;
  // Walking the copy means that a listener added during dispatch first hears the next frame's
  // events, and one removed may still get the rest of this frame's.
  for (const TouchControlsState::StickEvent& e : events_)
    for (const Subscription& s : listeners) {
      if (s.stick != e.stick) continue;
      const TouchControls::StickListener& l = s.listener;
      switch (e.type) {
        case TouchControlsState::StickEventType::MoveStart:
          if (l.moveStart) l.moveStart();
          break;
        case TouchControlsState::StickEventType::Move:
          if (l.move) l.move(e.value);
          break;
        case TouchControlsState::StickEventType::MoveSpeed:
          if (l.moveSpeed) l.moveSpeed(e.value);
          break;
        case TouchControlsState::StickEventType::MoveEnd:
          if (l.moveEnd) l.moveEnd();
          break;
      }
    }
}

int InputSystem::Subscribe(std::string stick, TouchControls::StickListener listener) {
  // An unknown stick only causes a warning. Dispatch matches by name, so the subscription starts
  // to work once such a stick sends events. The text is built before stick is moved from below.
  if (!touch.HasStick(stick)) WarnOnce("TouchControls: listening to '" + stick + "', which is no stick (yet)");
  subscriptions_.push_back({nextId_, std::move(stick), std::move(listener)});
  return nextId_++;
}

void InputSystem::Unsubscribe(int id) {
  std::erase_if(subscriptions_, [id](const Subscription& s) { return s.id == id; });
}

void InputSystem::WarnOnce(const std::string& text) {
  // insert reports whether the text was new, so a message is logged the first time and remembered
  // for this system's lifetime.
  if (warned_.insert(text).second) Log::Warning(text);
}

}  // namespace engine
