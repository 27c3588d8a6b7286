#include "player/aim/Ironsights.h"

#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioManager.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/input/SmoothMouseLook.h"
#include "player/body/VerticalBob.h"
#include "player/weapons/WeaponBehavior.h"

void Ironsights::Init() {
  if (!FPSPlayerComponent)
    if (PlayerManager* manager = PlayerManager::Instance()) FPSPlayerComponent = manager->fpsPlayer;
  wasInit = true;
}

void Ironsights::Update() {
  const float dt = engine::Time::deltaTime();
  FPSPlayer* body = FPSPlayerComponent.Get();
  WeaponBehavior* weapon = WeaponBehaviorComponent.Get();
  if (!wasInit || !body || !weapon || !gun || engine::Time::timeScale() == 0.0f || dt == 0.0f) return;
  FPSRigidBodyWalker* walker = body->FPSWalkerComponent.Get();
  engine::Camera* camera = body->MainCamera.Get();
  // 1. Smoothing toward the targets.
  newPosX = engine::Mathf::SmoothDamp(newPosX, nextPosX, dampVelX, yDampSpeed, dt);
  newPosY = engine::Mathf::SmoothDamp(newPosY, nextPosY, dampVelY, yDampSpeed, dt);
  newPosZ = engine::Mathf::SmoothDamp(newPosZ, nextPosZ, dampVelZ, zDampSpeed, dt);
  zPosRec = engine::Mathf::SmoothDamp(zPosRec, zPosRecNext, recZDamp, 0.25f, dt);
  if (camera) {
    newFov = engine::Mathf::SmoothDamp(camera->fieldOfView, nextFov, dampFOV, FovSmoothSpeed, dt);
    if (body->WeaponCamera)
      if (auto* weaponCamera = body->WeaponCamera->GetComponent<engine::Camera>())
        weaponCamera->fieldOfView = camera->fieldOfView - weaponCamFovDiff;
    camera->fieldOfView = newFov;
  }
  // 2. Kick-back after a shot.
  const float now = engine::Time::time();
  const bool aimedLastFrame = aiming;
  zPosRecNext = WeaponMotionRules::KickBackTarget(now, weapon->shootStartTime, aimedLastFrame, weapon->kickBackAmtZoom,
                                                  weapon->kickBackAmtUnzoom);
  // 3-4. Moving or standing still.
  const bool moving = walker && walker->moving;
  const bool sprinting = walker && walker->sprintActive && !walker->cancelSprint && !aimedLastFrame;
  if (moving) {
    idleX = idleY = 0.0f;
    nextFov = sprinting && walker->inputY > 0.0f ? sprintFov : defaultFov;
    bobMove = sprinting ? weapon->weaponSprintYPosition : (reloading ? 0.0f : -0.005f);
    sideMove = 0.0f;
  } else {
    nextFov = defaultFov;
    bobMove = sideMove = 0.0f;
    const auto idle = WeaponMotionRules::IdleSway(now, aimedLastFrame && !weapon->IsMelee(),
                                                  walker && walker->holdingBreath);
    idleX = idle.x;
    idleY = idle.y;
  }
  horizontalGunPosAmt = weapon->weaponUnzoomXPosition;
  // 8. Jumping.
  jumpmove = 0.0f;
  if (walker && walker->jumping) jumpmove = aimedLastFrame ? -0.01f : -0.025f;
  // 10-11. Aim or hip.
  PlayerWeapons* list = body->PlayerWeaponsComponent.Get();
  const float sinceSwitch = list ? now - list->switchTime : 10.0f;
  aiming = WeaponMotionRules::CanAim(body->zoomed, body->hitPoints, sinceSwitch, weapon->readyTime, reloading, 0.0f,
                                     !weapon->IsMelee() && !weapon->unarmed, weapon->weaponNumber,
                                     now - weapon->reloadLastStartTime, weapon->reloadLastTime);
  SmoothMouseLook* look = body->MouseLookComponent.Get();
  VerticalBob* vertical = body->VerticalBobComponent.Get();
  if (aiming) {
    nextFov = weapon->zoomFOV;
    FovSmoothSpeed = 0.09f;
    yDampSpeed = 0.09f;
    zDampSpeed = 0.15f;
    nextPosX = idleX + weapon->weaponZoomXPosition + side / 1.5f;
    nextPosY = jumpmove + jumpAmt + climbMove + switchMove + idleY + weapon->weaponZoomYPosition + raise / 1.5f;
    nextPosZ = weapon->weaponZoomZPosition;
    if (zoomSfxState && !sightsUpSnd.empty() && body->MainCamTransform)
      engine::AudioManager::PlaySoundAtPosition(sightsUpSnd, body->MainCamTransform->position());
    zoomSfxState = false;
    if (look) look->sensitivityAmt = look->sensitivity * zoomSensitivity;
    WeaponMotionRules::ApproachBob(bob, WeaponMotionRules::Zoom, dt);
    if (vertical) vertical->bobbingSpeed = WeaponMotionRules::Zoom.speed;
  } else {
    FovSmoothSpeed = 0.18f;
    yDampSpeed = list && list->switching ? 0.2f : 0.18f;
    zDampSpeed = 0.1f;
    nextPosX = side + idleX + sideMove + horizontalGunPosAmt;
    nextPosY = raise + idleY + bobMove + climbMove + switchMove + jumpAmt + jumpmove + weapon->weaponUnzoomYPosition;
    nextPosZ = weapon->weaponUnzoomZPosition;
    if (!zoomSfxState && !sightsDownSnd.empty() && body->MainCamTransform)
      engine::AudioManager::PlaySoundAtPosition(sightsDownSnd, body->MainCamTransform->position());
    zoomSfxState = true;
    if (look) look->sensitivityAmt = look->sensitivity;
    if (walker && !walker->grounded) {
      WeaponMotionRules::ShrinkBobInAir(bob, dt);
    } else if (sprinting) {
      WeaponMotionRules::ApproachBob(bob, WeaponMotionRules::Sprint, dt);
      if (vertical) vertical->bobbingSpeed = WeaponMotionRules::Sprint.speed;
      nextPosZ = weapon->weaponSprintZPosition;
    } else {
      WeaponMotionRules::ApproachBob(bob, WeaponMotionRules::Walk, dt);
      if (vertical) vertical->bobbingSpeed = WeaponMotionRules::Walk.speed;
    }
  }
  // 7. The weapon's place.
  gun->SetLocalPosition({newPosX, newPosY, newPosZ + zPosRec});
}
