/*
 * Turns the walker's input into a sideways sine wave while it moves on the ground, smooths it and
 * writes it to the camera kick. Init must have found the player first, because Update returns
 * without a walker.
 */
#include "player/body/HorizontalBob.h"

#include "engine/Math.h"
#include "engine/Time.h"
#include "player/aim/CameraKick.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/manager/PlayerManager.h"

#include <algorithm>
#include <cmath>

void HorizontalBob::Init() {
  if (!FPSPlayerComponent)
    if (PlayerManager* manager = PlayerManager::Instance()) FPSPlayerComponent = manager->fpsPlayer;
  if (FPSPlayerComponent) {
    FPSWalkerComponent = FPSPlayerComponent->FPSWalkerComponent;
    CameraKickComponent = FPSPlayerComponent->CameraKickComponent;
  }
}

void HorizontalBob::Update() {
  const float dt = engine::Time::deltaTime();
  if (engine::Time::timeScale() <= 0.0f || dt <= 0.0f || !FPSWalkerComponent) return;
  const FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  waveslice = 0.0f;
  horizontal = walker.inputX;
  vertical = walker.inputY;
  if (walker.moving && walker.grounded) {
    // The sine is read before the timer advances, so the first moving frame gives 0 and the bob
    // starts from rest.
    waveslice = std::sin(timer);
    inputSpeed = std::max(std::fabs(vertical), std::fabs(horizontal));
    timer += bobbingSpeed * inputSpeed * dt;
    // Subtracting a turn instead of resetting keeps the overshoot and the wave smooth: 6.30
    // becomes about 0.017.
    if (timer > engine::Mathf::PI * 2.0f) timer -= engine::Mathf::PI * 2.0f;
  } else {
    timer = 0.0f;
  }
  if (waveslice != 0.0f) {
    totalAxes = std::clamp(std::fabs(horizontal) + std::fabs(vertical), 0.0f, 1.0f);
    translateChange = waveslice * bobbingAmount * totalAxes;
    // This division is why Update returns early on a zero dt. A full wave at dt 0.02 gives 0.03 /
    // 0.02 * 0.01 = 0.015.
    dampTo = translateChange / dt * 0.01f;
  } else {
    totalAxes = translateChange = dampTo = 0.0f;
  }
  dampOrg = engine::Mathf::SmoothDamp(dampOrg, dampTo, dampVelocity, 0.1f, dt);
  if (CameraKickComponent) CameraKickComponent->dampOriginX = dampOrg;
}
