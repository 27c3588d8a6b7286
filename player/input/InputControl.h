/*
 * Holds one frame's input as plain fields, filled by Update or by VantorWSA, so consumers need not
 * know the device. Init finds the player, crosshair and HUD buttons; a button that was not found
 * reads as not pressed. The PlayerInputTarget setters store stick and touchpad values and two of
 * the freeze flags.
 */
#pragma once

#include "core/settings/PlayerInputTarget.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace ui {
class Crosshair;
}
class FPSPlayer;
class HUDButton;

// The local player's input: once a frame the touch controls, the HUD buttons and the keyboard
// and mouse become a fixed set of plain fields that every consumer reads.
class InputControl : public engine::Component, public PlayerInputTarget {
 public:
  // Update does not test this flag, so the fields below go on changing while it is set.
  bool FreezeControls = false;
  // While set, the per-frame step leaves fireHold at its last value instead of following the
  // button.
  bool FreezeFire = false;
  bool FreezeReload = false;
  bool FreezeBuyAmmo = false;

  bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
  // -1, 0 or 1; both directions held together give 0.
  float moveXButton = 0.0f, moveYButton = 0.0f;
  engine::Vector2 moveInput{0.0f};
  engine::Vector2 lookInput{0.0f};
  // Buttons and stick added together; Update clamps the sum to -1..1.
  float moveX = 0.0f, moveY = 0.0f;
  // In Update, raw mouse movement plus the accelerated stick, so not limited to -1..1.
  float lookX = 0.0f, lookY = 0.0f;
  // With Autofire on, neither per-frame step writes this; they only read it to spread the
  // crosshair.
  bool fireHold = false;
  bool reloadPress = false;
  bool zoomHold = false;
  bool selectNextPress = false, selectPrevPress = false;
  float mouseWheel = 0.0f;
  bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false, selectWeap4Press = false,
       selectWeap5Press = false, selectWeap6Press = false, selectWeap7Press = false, selectWeap8Press = false,
       selectWeap9Press = false, selectWeap0Press = false;

  // Reserved inputs: read by the consumers, written by nothing.
  bool fireModePress = false, jumpHold = false, jumpPress = false, crouchHold = false, proneHold = false,
       sprintHold = false, leanLeftHold = false, leanRightHold = false, useHold = false, holsterPress = false,
       dropPress = false, bulletTimePress = false, moveHold = false, movePress = false, throwHold = false,
       helpPress = false, pausePress = false, restartHold = false, exitHold = false;
  float horizontalAxisInput = 0.0f, verticalAxisInput = 0.0f;

  // Has to stay below 1, since ApplyDeadzone divides by 1 - zone.
  float deadzone = 0.25f;
  // Set through the PlayerInputTarget methods; Update takes its sticks from TouchControls instead.
  engine::Vector2 joystickInput{0.0f};
  engine::Vector2 touchpadInput{0.0f};
  engine::Ref<HUDButton> BtnShoot, BtnNextWeapon, BtnPrevWeapon, BtnReload, BtnZoom;
  engine::Ref<FPSPlayer> fpsPlayer;
  engine::Ref<ui::Crosshair> crosshair;
  // Becomes true two seconds after Init starts WaitLoad.
  bool hasLoaded = false;

  void Init();
  void CancelInput();
  void ResetInput();
  void ResumeInput();
  engine::Routine WaitLoad();

  // The dead zone of both sticks: inside it nothing, outside it rescaled to start from zero.
  static engine::Vector2 ApplyDeadzone(const engine::Vector2& stick, float deadzone);
  // Takes the frame time as an argument, so the curve can be computed without the engine clock.
  static float AccelerateInput(float value, float smoothDeltaTime);
  float AccelerateInput(float value) const;

  void AnimateCrosshair(float delta, float speed);
  void AnimateCrosshair(float delta);
  void AnimateCrosshair();
  void AnimateClick(float amount);

  // The keyboard-and-mouse alternative of the per-frame step.
  void VantorWSA();

  // PlayerInputTarget
  void MoveStart() override { joystickInput = engine::Vector2(0.0f); }
  void Move(float x, float y) { joystickInput = engine::Vector2(x, y); }
  void MoveSpeed(float, float) override {}
  void MoveEnd() override { joystickInput = engine::Vector2(0.0f); }
  void TouchMoveStart() override { touchpadInput = engine::Vector2(0.0f); }
  void TouchMove(float x, float y) { touchpadInput = engine::Vector2(x, y); }
  void TouchMoveSpeed(float, float) override {}
  void TouchMoveEnd() override { touchpadInput = engine::Vector2(0.0f); }
  void SetJoystickInput(const engine::Vector2& value) override { joystickInput = value; }
  void SetTouchpadInput(const engine::Vector2& value) override { touchpadInput = value; }
  void SetFreezeFire(bool freeze) override { FreezeFire = freeze; }
  void SetFreezeControls(bool freeze) override { FreezeControls = freeze; }

  void Update() override;
  const engine::MessageTable* Messages() const override;

 private:
  void ClearCommands();
};
