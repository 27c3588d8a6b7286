/*
 * Turns calls from scripted players into queued events for the current engine. Keys, named
 * buttons, axes, mouse and touches go to the InputState queue, while on-screen buttons and sticks
 * go to the touch controls, which can refuse a name. Nothing is readable through Input until the
 * next BeginFrame applies the queue, and the order of calls within a frame is kept.
 */
#include "engine/input/InputInjector.h"

#include "engine/input/InputSystem.h"

#include <string>

namespace engine {

namespace {

InputSystem& System() { return InputSystem::Current(); }

// The name is checked at the time of this call, so the control must exist before it is pressed.
// PressButton differs: it accepts a new name and the button comes into being at the edge.
void TouchButton(std::string_view name, bool down) {
  if (!System().touch.QueueButton(name, down))
    System().WarnOnce("InputInjector: the touch controls have no button named '" + std::string(name) + "'");
}

}  // namespace

void InputInjector::PressKey(KeyCode key) { System().input.QueueKey(key, true); }
void InputInjector::ReleaseKey(KeyCode key) { System().input.QueueKey(key, false); }
// The press must be queued first. BeginFrame then sets the key and defers the release, so a key
// that was up reads down in frame N and up in frame N+1. In the reverse order the key would stay
// held.
void InputInjector::TapKey(KeyCode key) {
  PressKey(key);
  ReleaseKey(key);
}

// The view is copied into a string because the event outlives this call.
void InputInjector::PressButton(std::string_view name) { System().input.QueueButton(std::string(name), true); }
void InputInjector::ReleaseButton(std::string_view name) { System().input.QueueButton(std::string(name), false); }
void InputInjector::TapButton(std::string_view name) {
  PressButton(name);
  ReleaseButton(name);
}

void InputInjector::SetAxis(std::string_view name, float value) { System().input.QueueAxis(std::string(name), value); }
// An empty value removes the override, which differs from SetAxis with 0: that would pin the axis
// at zero.
void InputInjector::ClearAxis(std::string_view name) { System().input.QueueAxis(std::string(name), std::nullopt); }

void InputInjector::MoveMouse(const Vector2& delta) { System().input.QueueMouseMove(delta); }
void InputInjector::SetMousePosition(const Vector2& position) { System().input.QueueMousePosition(position); }
void InputInjector::Scroll(float delta) { System().input.QueueScroll(delta); }

void InputInjector::BeginTouch(int fingerId, const Vector2& position) {
  System().input.QueueTouch(fingerId, TouchPhase::Began, position);
}
void InputInjector::MoveTouch(int fingerId, const Vector2& position) {
  System().input.QueueTouch(fingerId, TouchPhase::Moved, position);
}
void InputInjector::EndTouch(int fingerId, const Vector2& position) {
  System().input.QueueTouch(fingerId, TouchPhase::Ended, position);
}

void InputInjector::PressTouchButton(std::string_view name) { TouchButton(name, true); }
void InputInjector::ReleaseTouchButton(std::string_view name) { TouchButton(name, false); }
void InputInjector::TapTouchButton(std::string_view name) {
  TouchButton(name, true);
  TouchButton(name, false);
}

void InputInjector::SetStick(std::string_view name, const Vector2& value) {
  if (!System().touch.QueueStick(name, value))
    System().WarnOnce("InputInjector: the touch controls have no stick named '" + std::string(name) + "'");
}

void InputInjector::ReleaseStick(std::string_view name) {
  if (!System().touch.QueueStick(name, std::nullopt))
    System().WarnOnce("InputInjector: the touch controls have no stick named '" + std::string(name) + "'");
}

void InputInjector::ReleaseAll() {
  // Keys and touch controls have separate queues, so both need the request. In the InputState
  // queue it affects only what came earlier; a press queued afterwards still takes effect.
  System().input.QueueReleaseAll();
  System().touch.QueueReleaseAll();
}

}  // namespace engine
