#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class FPSPlayer;

// Turns the weapon holder against the view's turning (the weapon lags a little behind a fast
// turn) and adds the bob's yaw and roll.
class GunSway : public engine::Component {
 public:
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  float dampSpeed = 0.001f;
  engine::Vector3 dampVelocity{0.0f};
  engine::Vector3 targetRotation{0.0f}, targetRotation2{0.0f};
  float targetRotationRoll = 0.0f, rollVelocity = 0.0f;
  float localSide = 0.0f, localRaise = 0.0f, localRoll = 0.0f;
  float swingAmt = 0.035f, swingSpeed = 9.0f, rollSpeed = 0.0f;
  float gunBobRoll = 10.0f, gunBobYaw = 16.0f;
  float swayAmount = 1.0f, rollSwayAmount = 1.0f;
  float walkBobYawAmount = 1.0f, walkBobRollAmount = 1.0f, sprintBobYawAmount = 1.0f, sprintBobRollAmount = 1.0f;
  bool wasInit = false;

  void Init();
  void Update() override;
};
