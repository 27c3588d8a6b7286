#pragma once

#include "engine/Math.h"
#include "engine/input/KeyCode.h"

#include <string>
#include <string_view>

namespace engine {

// The one way bots and tests feed input. Everything lands at the next frame edge and holds until
// changed: a press stays held until released, an axis keeps its value until cleared. A press and
// release before one edge (Tap) counts as a press for that frame and a release for the next.
class InputInjector {
 public:
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  static void TapKey(KeyCode key);

  // Engine buttons by name ("Fire1", or any content button), held beside their keys.
  static void PressButton(std::string_view name);
  static void ReleaseButton(std::string_view name);
  static void TapButton(std::string_view name);

  // Overrides the axis (smoothed and raw alike) until cleared.
  static void SetAxis(std::string_view name, float value);
  static void ClearAxis(std::string_view name);

  static void MoveMouse(const Vector2& delta);
  static void SetMousePosition(const Vector2& position);
  static void Scroll(float delta);

  static void BeginTouch(int fingerId, const Vector2& position);
  static void MoveTouch(int fingerId, const Vector2& position);
  static void EndTouch(int fingerId, const Vector2& position);

  // Controls of the touch layer; an unknown name is reported and ignored.
  static void PressTouchButton(std::string_view name);
  static void ReleaseTouchButton(std::string_view name);
  static void TapTouchButton(std::string_view name);
  // A joystick's knob offset, or a touch pad's swipe for the next frame; the stick is held until
  // released.
  static void SetStick(std::string_view name, const Vector2& value);
  static void ReleaseStick(std::string_view name);

  static void ReleaseAll();
};

}  // namespace engine
