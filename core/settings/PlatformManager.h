#pragma once

#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <functional>
#include <string>

class PlayerInputTarget;

enum class ControllerType { KB_MOUSE = 0, TOUCH = 1 };

// Chooses touch or keyboard-and-mouse controls, opens the keyboard help, pauses the controls and
// forwards the touch controls' joystick and touch-pad events to the local player's input.
class PlatformManager : public Singleton<PlatformManager> {
 public:
  ControllerType ControlType = ControllerType::TOUCH;
  // Editor switches: they act only inside the engine's editor.
  bool DebugKeyboard = false;
  bool DebugTouch = false;

  engine::Ref<engine::GameObject> FPSPlayerObj;  // the local player's body, set by the player bootstrap
  engine::Ref<engine::GameObject> JoystickObj;
  engine::Ref<engine::GameObject> SwipeGameObj;
  engine::Ref<engine::GameObject> panelKeyboardHelp;
  // The touch-controls sticks whose events are forwarded while this manager is enabled; empty
  // names bind nothing.
  std::string joystickStick;
  std::string touchPadStick;

  void SetControls();
  void PauseControls(bool flag);
  // True lets the player fire and move again.
  void PauseMovement(bool flag);
  void SetMobileJoystick(bool active);
  void SetTouchSwipe(bool active);

  void MoveStart();
  void Move(float x, float y);
  void MoveSpeed(float x, float y);
  void MoveEnd();
  void TouchMoveStart();
  void TouchMove(float x, float y);
  void TouchMoveSpeed(float x, float y);
  void TouchMoveEnd();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void Forward(const std::function<void(PlayerInputTarget&)>& call) const;

  int joystickSubscription_ = 0;
  int touchPadSubscription_ = 0;
};
