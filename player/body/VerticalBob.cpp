/*
 * Drives the camera's height and tilt from the walker's movement and triggers footstep sounds in
 * time with the height wave. Two phases run side by side, one for height and pitch and one for
 * roll and yaw. The results are damped and written to the camera kick, and Init has to find the
 * player before Update has any effect.
 */
#include "player/body/VerticalBob.h"

#include "engine/Time.h"
#include "player/aim/CameraKick.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/body/Footsteps.h"
#include "player/aim/Ironsights.h"
#include "player/manager/PlayerManager.h"

#include <algorithm>
#include <cmath>

void VerticalBob::Init() {
  if (!FPSPlayerComponent)
    if (PlayerManager* manager = PlayerManager::Instance()) FPSPlayerComponent = manager->fpsPlayer;
  if (FPSPlayerComponent) {
    FPSWalkerComponent = FPSPlayerComponent->FPSWalkerComponent;
    IronsightsComponent = FPSPlayerComponent->IronsightsComponent;
    CameraKickComponent = FPSPlayerComponent->CameraKickComponent;
    FootstepsComponent = FPSPlayerComponent->FootStepsComponent;
  }
}

void VerticalBob::Update() {
  const float dt = engine::Time::deltaTime();
  if (engine::Time::timeScale() <= 0.0f || dt <= 0.0f || !FPSWalkerComponent) return;
  const FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  constexpr float kTwoPi = engine::Mathf::PI * 2.0f;
  waveslice = 0.0f;
  horizontal = walker.inputX;
  vertical = walker.inputY;
  midpoint = walker.midPos;
  if (walker.moving && walker.grounded) {
    waveslice = std::sin(timer);
    wavesliceRoll = std::sin(timerRoll);
    inputSpeed = std::max(std::fabs(vertical), std::fabs(horizontal));
    timer += bobbingSpeed * inputSpeed * dt;
    // This phase runs at half the base rate and ignores the input's size, so at full input one
    // sway spans two footsteps.
    timerRoll += bobbingSpeed * 0.5f * dt;
    if (timer > kTwoPi) {
      timer -= kTwoPi;
      // The step falls where the wave wraps: at full input 14 radians per second give one about
      // every 0.45 s.
      if (!walker.noClimbingSfx && FootstepsComponent) FootstepsComponent->FootstepSfx();
    }
    if (timerRoll > kTwoPi) {
      timerRoll -= kTwoPi;
      if (!walker.grounded) timerRoll = 0.0f;
    }
  } else {
    // Restarting both phases means the first step after a stop is heard a full cycle later.
    timer = timerRoll = 0.0f;
    tempLocalEulerAngles = engine::Vector3(0.0f);
  }
  if (waveslice != 0.0f) {
    totalAxes = std::clamp(std::fabs(horizontal) + std::fabs(vertical), 0.0f, 1.0f);
    translateChangePitch = waveslice * pitchingAmount * totalAxes;
    translateChangeYaw = wavesliceRoll * yawingAmount;
    translateChange = waveslice * bobbingAmount * totalAxes;
    translateChangeRoll = wavesliceRoll * rollingAmount * totalAxes;
    // The wave is added to the walker's rest height, so posture changes and bob pass through the
    // same damping.
    dampTo = midpoint + translateChange / dt * 0.01f;
    tempLocalEulerAngles = engine::Vector3(translateChangePitch, translateChangeYaw, translateChangeRoll);
  } else {
    // The first moving frame also comes here, because the sine of a fresh timer is 0.
    idleYBob = 0.0f;
    if (IronsightsComponent && IronsightsComponent->cameraIdleBob)
      idleYBob = std::sin(engine::Time::time() * 1.25f) * 0.015f;
    totalAxes = translateChange = 0.0f;
    dampTo = midpoint + idleYBob;
  }
  // The smoothing time comes from the walker, which thereby sets how fast a new posture reaches
  // the camera.
  dampOrg = engine::Mathf::SmoothDamp(dampOrg, dampTo, dampVelocity, walker.camDampSpeed, dt);
  if (CameraKickComponent) {
    CameraKickComponent->dampOriginY = dampOrg;
    CameraKickComponent->bobAngles =
        engine::SmoothDamp(CameraKickComponent->bobAngles, tempLocalEulerAngles, dampVelocity2, 0.1f, dt);
  }
}
