#pragma once

#include "engine/Math.h"

// What the platform manager drives on the local player's input component: the touch controls'
// joystick and touch-pad events and the two freeze flags. The input component implements it.
class PlayerInputTarget {
 public:
  virtual ~PlayerInputTarget() = default;

  virtual void MoveStart() = 0;
  virtual void MoveSpeed(float x, float y) = 0;
  virtual void MoveEnd() = 0;
  virtual void TouchMoveStart() = 0;
  virtual void TouchMoveSpeed(float x, float y) = 0;
  virtual void TouchMoveEnd() = 0;
  virtual void SetJoystickInput(const engine::Vector2& value) = 0;
  virtual void SetTouchpadInput(const engine::Vector2& value) = 0;
  virtual void SetFreezeFire(bool freeze) = 0;
  virtual void SetFreezeControls(bool freeze) = 0;
};
