#pragma once

#include "engine/Math.h"
#include "engine/input/InputAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <string_view>
#include <vector>

namespace engine {

// Keys, buttons and axes by name, the mouse and touches, as they stand this frame. "Down" and
// "up" mean the change happened at this frame's edge, which runs before Update. An axis or button
// name no definition knows reads 0 / false and is reported once per engine.
//
// Axes defined from the start: "Horizontal", "Vertical" (arrows and WASD), "Mouse X", "Mouse Y",
// "Mouse ScrollWheel", "Joystick Move X", "Joystick Move Y", "Joystick Look X", "Joystick Look Y",
// and the buttons "Fire1", "Fire2", "Fire3", "Jump", "Submit", "Cancel". Content adds its own.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(std::string_view keyName);  // "escape", "f1", "a", "mouse 0", ...
  static bool GetKeyDown(std::string_view keyName);
  static bool GetKeyUp(std::string_view keyName);

  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static float GetAxis(std::string_view name);     // smoothed
  static float GetAxisRaw(std::string_view name);  // -1, 0 or 1 for keys; unsmoothed otherwise

  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();  // screen pixels, z = 0
  static Vector2 mouseScrollDelta();

  static int touchCount();
  static Touch GetTouch(int index);  // a default touch, with a warning, out of range
  static const std::vector<Touch>& touches();
  // Where the last touch began or moved (or the mouse went down).
  static Vector2 lastTouchPosition();

  // Adds a definition (process-wide; several may share a name).
  static void DefineAxis(InputAxis axis);
  static std::vector<InputAxis> Axes();
};

}  // namespace engine
