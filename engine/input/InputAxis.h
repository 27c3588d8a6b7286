#pragma once

#include <string>

namespace engine {

// One definition of a named axis or button. Several definitions may share a name (keyboard and
// joystick); the axis then reads the one farthest from zero and the button is held when any is.
struct InputAxis {
  enum class Kind {
    Keys,           // positive / negative keys, smoothed by sensitivity and gravity
    MouseMovement,  // the mouse's movement this frame times sensitivity (axis 0: x, 1: y, 2: wheel)
    Joystick,       // a stick axis; nothing feeds it but injection until a device does
  };
  std::string name;
  Kind kind = Kind::Keys;
  std::string positiveButton, negativeButton, altPositiveButton, altNegativeButton;  // key names
  float gravity = 3.0f;      // units per second back toward 0
  float sensitivity = 3.0f;  // units per second toward the target (a scale for the mouse)
  float dead = 0.001f;
  bool snap = true;  // reversing the direction starts from 0
  bool invert = false;
  int axis = 0;
};

}  // namespace engine
