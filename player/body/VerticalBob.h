/*
 * Declares a component that keeps the phases and damping speeds of the walking bob between frames.
 * Init takes its references from the player; Update then reads the walker, writes the camera kick
 * and triggers footsteps.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class CameraKick;
class Footsteps;
class FPSPlayer;
class FPSRigidBodyWalker;
class Ironsights;

// The up-and-down camera bob of the walk, with roll, pitch and yaw; one footstep per cycle.
class VerticalBob : public engine::Component {
 public:
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
  engine::Ref<Ironsights> IronsightsComponent;
  engine::Ref<CameraKick> CameraKickComponent;
  engine::Ref<Footsteps> FootstepsComponent;
  // timer carries height, pitch and the footsteps, timerRoll carries roll and yaw. Both return to
  // 0 when the walk stops.
  float timer = 0.0f, timerRoll = 0.0f;
  float bobbingSpeed = 14.0f, bobbingAmount = 0.03f, rollingAmount = 0.2f, yawingAmount = 0.1f,
        pitchingAmount = 0.2f;
  float dampOrg = 0.0f, dampTo = 0.0f, midpoint = 0.0f, idleYBob = 0.0f, translateChange = 0.0f,
        translateChangeRoll = 0.0f, translateChangePitch = 0.0f, translateChangeYaw = 0.0f, waveslice = 0.0f,
        wavesliceRoll = 0.0f, dampVelocity = 0.0f, totalAxes = 0.0f, horizontal = 0.0f, vertical = 0.0f,
        inputSpeed = 0.0f;
  engine::Vector3 tempLocalEulerAngles{0.0f};
  // Speed state of the angle damping. It must last between frames, or the smoothing would start
  // from rest each time.
  engine::Vector3 dampVelocity2{0.0f};

  void Init();
  void Update() override;
};
