#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "player/aim/WeaponMotionRules.h"

#include <string>

namespace engine {
class Transform;
}
class FPSPlayer;
class WeaponBehavior;

// The aim (iron sights) of the weapon in hand: hip, aim and sprint positions, idle sway, the
// kick-back after a shot, the bob amounts the walk bobs read and the fields of view.
class Ironsights : public engine::Component {
 public:
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
  engine::Ref<engine::Transform> gun;
  engine::Ref<engine::GameObject> gunObj;
  int zoomMode = 2;  // 0 hold, 1 toggle, 2 both
  float zoomSensitivity = 0.5f;
  std::string sightsUpSnd = "sights_up";
  std::string sightsDownSnd = "sights_down";
  bool zoomSfxState = true;
  bool reloading = false;
  bool cameraIdleBob = true;
  bool cameraSwimBob = false;
  float sprintStrafeRoll = 2.0f;
  float walkStrafeRoll = 1.0f;

  float defaultFov = 75.0f, sprintFov = 85.0f, weaponCamFovDiff = 20.0f, nextFov = 75.0f, newFov = 75.0f,
        FovSmoothSpeed = 0.15f, dampFOV = 0.0f;
  float nextPosX = 0.0f, nextPosY = 0.0f, nextPosZ = 0.0f, newPosX = 0.0f, newPosY = 0.0f, newPosZ = 0.0f;
  float zPosRecNext = 0.0f, zPosRec = 0.0f, recZDamp = 0.0f;
  float dampVelX = 0.0f, dampVelY = 0.0f, dampVelZ = 0.0f;
  float yDampSpeed = 0.18f, zDampSpeed = 0.1f;
  float horizontalGunPosAmt = -0.02f, bobMove = 0.0f, sideMove = 0.0f;
  float weaponSprintXPositionAmt = 0.0f, gunup = 0.015f, gunRunSide = 1.0f, gunRunUp = 1.0f;
  float sprintBob = 216.0f, sprintBobAmtX = 216.0f, sprintBobAmtY = 216.0f, bobDir = 1.0f;
  float proneSwayX = 1.0f, proneSwayY = 1.0f, gunAnimTime = 0.0f;
  float switchMove = 0.0f;  // the weapon switch's drop
  float climbMove = 0.0f;   // lowered for climbing
  float jumpmove = 0.0f, jumpAmt = 0.0f;
  float idleX = 0.0f, idleY = 0.0f;
  float side = 0.0f, raise = 0.0f;  // the gun sway's offsets
  WeaponMotionRules::BobAmounts bob;
  bool aiming = false;  // the aim state of the last frame
  bool wasInit = false;

  void Init();
  void Update() override;
};
