/*
 * Declares a component that keeps the phase and the damped offset of the sideways bob between
 * frames, reading the walker and writing the camera kick.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class CameraKick;
class FPSPlayer;
class FPSRigidBodyWalker;

// The side-to-side camera bob of the walk, handed to the camera kick.
class HorizontalBob : public engine::Component {
 public:
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
  engine::Ref<CameraKick> CameraKickComponent;
  // Phase in radians, wrapped after a full turn and set back to 0 when the walker stops or leaves
  // the ground.
  float timer = 0.0f;
  float bobbingSpeed = 14.0f;
  float bobbingAmount = 0.03f;
  float translateChange = 0.0f, waveslice = 0.0f, dampVelocity = 0.0f, totalAxes = 0.0f, dampOrg = 0.0f,
        dampTo = 0.0f, horizontal = 0.0f, vertical = 0.0f, inputSpeed = 0.0f;

  void Init();
  void Update() override;
};
