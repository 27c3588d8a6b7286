#pragma once

#include "engine/Math.h"
#include "engine/input/TouchControlsState.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The on-screen controls of the current engine. Buttons and axes are read by name: a name the
// layer owns answers from its controls (a button also when the engine's button of that name is
// held), any other name is passed through to Input, so keyboard, mouse and sticks read the same.
class TouchControls {
 public:
  using StickKind = TouchControlsState::StickKind;

  static void AddButton(std::string name);
  static bool HasButton(std::string_view name);
  static void AddStick(std::string name, std::string axisX, std::string axisY, StickKind kind = StickKind::Joystick);
  static bool HasStick(std::string_view name);
  static Vector2 StickValue(std::string_view name);
  static bool IsStickActive(std::string_view name);

  static float touchPadSensitivity();
  static void SetTouchPadSensitivity(float sensitivity);

  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);

  // Called at the frame edge, before Update. A listener that captures a component must be
  // unsubscribed when that component goes away.
  struct StickListener {
    std::function<void()> moveStart;
    std::function<void(Vector2)> move;
    std::function<void(Vector2)> moveSpeed;
    std::function<void()> moveEnd;
  };
  static int Subscribe(std::string stick, StickListener listener);
  static void Unsubscribe(int id);
};

}  // namespace engine
