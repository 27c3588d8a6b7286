/*
 * Works out where the weapon in hand sits and writes the result to its transform, the cameras'
 * fields of view, the bob components and the look sensitivity. Update first smooths the current
 * values toward the targets left by the previous frame and then sets new targets from the player's
 * movement, so a new target shows from the next frame on. It ends in one of three ways: aiming,
 * sprinting, or the remaining stances, the first two returning early. GunSway supplies side and
 * raise, and the bob tables and arithmetic come from WeaponMotionRules.
 */
#include "player/aim/Ironsights.h"

#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioManager.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/body/HorizontalBob.h"
#include "player/body/VerticalBob.h"
#include "player/input/InputControl.h"
#include "player/input/SmoothMouseLook.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"

#include <cmath>

namespace {

// Either bob may be missing; the other still gets its values.
void WriteBobs(VerticalBob* vertical, HorizontalBob* horizontal, const WeaponMotionRules::BobWrite& w) {
  if (vertical) {
    vertical->bobbingSpeed = w.verticalSpeed;
    vertical->bobbingAmount = w.verticalAmount;
    vertical->rollingAmount = w.roll;
    vertical->yawingAmount = w.yaw;
    vertical->pitchingAmount = w.pitch;
  }
  if (horizontal) {
    horizontal->bobbingSpeed = w.horizontalSpeed;
    horizontal->bobbingAmount = w.horizontalAmount;
  }
}

}  // namespace

void Ironsights::Init() {
  if (!FPSPlayerComponent)
    if (PlayerManager* manager = PlayerManager::Instance()) FPSPlayerComponent = manager->fpsPlayer;
  // Update does nothing until this is set.
  wasInit = true;
}

void Ironsights::Update() {
  const float dt = engine::Time::deltaTime();
  FPSPlayer* body = FPSPlayerComponent.Get();
  WeaponBehavior* weapon = WeaponBehaviorComponent.Get();
  if (!wasInit || !body || !weapon || !gun || engine::Time::timeScale() == 0.0f || dt == 0.0f) return;
  FPSRigidBodyWalker* walker = body->FPSWalkerComponent.Get();
  engine::Camera* camera = body->MainCamera.Get();
  VerticalBob* vertical = body->VerticalBobComponent.Get();
  HorizontalBob* horizontal = body->HorizontalBobComponent.Get();
  // WriteBob multiplies the bob amounts by 100 dt and f divides by dt, so the two factors come to
  // 100 x 0.12 = 12 at any frame rate. The division relies on the zero check above.
  const float f = 0.12f / dt;

  // 1. Smoothing toward the targets.
  newPosX = engine::Mathf::SmoothDamp(newPosX, nextPosX, dampVelX, yDampSpeed, dt);
  newPosY = engine::Mathf::SmoothDamp(newPosY, nextPosY, dampVelY, yDampSpeed, dt);
  newPosZ = engine::Mathf::SmoothDamp(newPosZ, nextPosZ, dampVelZ, zDampSpeed, dt);
  zPosRec = engine::Mathf::SmoothDamp(zPosRec, zPosRecNext, recZDamp, 0.25f, dt);
  if (camera) {
    newFov = engine::Mathf::SmoothDamp(camera->fieldOfView, nextFov, dampFOV, FovSmoothSpeed, dt);
    // The weapon camera is set before the main camera takes newFov, so it follows the main
    // camera's value from before this frame, less the difference: 75 - 20 = 55 at the defaults.
    if (body->WeaponCamera)
      if (auto* weaponCamera = body->WeaponCamera->GetComponent<engine::Camera>())
        weaponCamera->fieldOfView = camera->fieldOfView - weaponCamFovDiff;
    camera->fieldOfView = newFov;
  }
  // 2. Kick-back after a shot.
  const float now = engine::Time::time();
  const bool gunInHand = !weapon->IsMelee() && !weapon->unarmed;
  const bool aimPressed = body->zoomed;
  // The smoothing of zPosRec has already run, so the kick starts to show in the next frame and
  // dies away gradually once this target falls back to 0.
  zPosRecNext = WeaponMotionRules::KickBackTarget(now, weapon->shootStartTime, aimPressed, weapon->kickBackAmtZoom,
                                                  weapon->kickBackAmtUnzoom);

  // 3-4. The pose while moving or standing still.
  const bool moving = walker && walker->moving;
  const bool crouched = walker && walker->state.crouched;
  const bool prone = walker && walker->state.prone;
  const bool sprintActive = walker && walker->sprintActive;
  const bool cancelSprint = walker && walker->cancelSprint;
  const bool jumping = walker && walker->jumping;
  const bool canRun = walker && walker->canRun;
  const bool swimming = walker && walker->holdingBreath;
  const float fall = walker ? walker->state.fallingDistance : 0.0f;
  const float standHeight = walker ? walker->standingCamHeight : 0.924f;
  const float midPos = walker ? walker->midPos : standHeight;
  const bool fullHeight = midPos >= standHeight;
  // Below 85% of standing height counts as low even without the crouch state: with a height of
  // 0.924 that is below 0.785. A player who is not crouched and is between the two heights is
  // neither low nor at full height.
  const bool low = crouched || midPos < 0.85f * standHeight;
  const bool aimingGun = aimPressed && gunInHand;
  if (moving) {
    idleX = idleY = 0.0f;
    // Prone movement can take the sprint pose too, through the second alternative, and so can a
    // cancelled sprint, which the branch below then holds at the default view and bob.
    const bool sprintPose = ((sprintActive && !crouched && !cancelSprint && fullHeight) ||
                             (!reloading && !crouched && (sprintActive || prone))) &&
                            fall < 0.75f && !aimPressed;
    if (sprintPose) {
      sprintBob = 128.0f;
      if (cancelSprint || reloading || fall >= 0.75f || jumping) {
        gunRunSide = gunRunUp = 1.0f;
        nextFov = defaultFov;
        bobMove = -0.01f;
        if (!prone) switchMove = 0.0f;
      } else {
        // walker needs no check here, since moving is true only with one. The wider view needs
        // forward input; moving backwards or crawling keeps the default.
        nextFov = (walker->inputY > 0.0f && !prone) ? sprintFov : defaultFov;
        weaponSprintXPositionAmt =
            engine::Mathf::MoveTowards(weaponSprintXPositionAmt, weapon->weaponSprintXPosition, 16.0f * dt);
        horizontalGunPosAmt = weaponSprintXPositionAmt + weapon->weaponUnzoomXPosition;
        gunRunSide = 2.0f;
        // The vertical bob builds up with the sprint, from 1.0 to 1.4 in about 1.6 s, and goes
        // back to 1.0 in one step when the player moves without the pose.
        if (gunRunUp < 1.4f) gunRunUp += 0.25f * dt;
        bobMove = gunup + weapon->weaponSprintYPosition;
      }
    } else {
      gunRunSide = gunRunUp = 1.0f;
      weaponSprintXPositionAmt = engine::Mathf::MoveTowards(weaponSprintXPositionAmt, 0.0f, 16.0f * dt);
      horizontalGunPosAmt = weaponSprintXPositionAmt + weapon->weaponUnzoomXPosition;
      nextFov = defaultFov;
      if (reloading) {
        sprintBob = 216.0f;
        bobMove = sideMove = 0.0f;
      } else if (aimingGun) {
        sprintBob = 96.0f;
        bobMove = 0.0f;
      } else {
        sprintBob = 216.0f;
        bobMove = low ? -0.01f : -0.005f;
        sideMove = low ? -0.0125f : 0.0f;
      }
    }
  } else {
    nextFov = defaultFov;
    horizontalGunPosAmt = weapon->weaponUnzoomXPosition;
    if (weaponSprintXPositionAmt > 0.0f) weaponSprintXPositionAmt -= 0.25f * dt;
    sprintBob = 96.0f;
    if (!reloading && low && !aimPressed) {
      bobMove = -0.005f;
      sideMove = -0.0125f;
    } else {
      bobMove = sideMove = 0.0f;
    }
    // Idle sway is for standing still; the moving branch clears it so that it does not add to the
    // walk bob.
    const auto idle = WeaponMotionRules::IdleSway(now, aimingGun, swimming);
    idleX = idle.x;
    idleY = idle.y;
  }
  // 5. The bob's direction and the weapon's bob scale.
  bobDir = horizontal && horizontal->waveslice == 0.0f ? -1.0f : 1.0f;
  // sprintBob ends up as a divisor of the bob's offset, so a smaller value swings more: for the
  // same weapon amount, 96 moves the weapon 216 / 96 = 2.25 times as far as 216 does.
  sprintBobAmtX = sprintBob / (canRun ? weapon->sprintBobAmountX : weapon->walkBobAmountX);
  sprintBobAmtY = sprintBob / (canRun ? weapon->sprintBobAmountY : weapon->walkBobAmountY);
  // 6. Prone sway.
  proneSwayX = proneSwayY = 1.0f;
  // The stronger sway waits until the view has come down to crouching height.
  if (prone && walker && midPos <= walker->crouchingCamHeight && moving) {
    proneSwayX = weapon->PistolSprintAnim ? 1.5f : 3.5f;
    proneSwayY = weapon->PistolSprintAnim ? 2.5f : 4.5f;
  }
  // 7. The weapon's place.
  gun->SetLocalPosition({newPosX, newPosY, newPosZ + zPosRec});
  // 8. Jumping and long falls.
  jumpmove = WeaponMotionRules::JumpMove(jumping, fall, aimPressed, walker ? now - walker->state.airTime : 0.0f);
  // 9. How far into its sprint pose the weapon is.
  gunAnimTime = 0.0f;
  // gunAnimTime stays 0 when the sprint clip is not playing. CanAim wants it under 0.35, so a
  // weapon well into its sprint pose cannot aim until it has come back.
  if (auto* clips = weapon->GetComponent<engine::Animation>()) {
    const char* sprintClip = weapon->PistolSprintAnim && canRun ? "PistolSprinting" : "RifleSprinting";
    if (clips->IsPlaying(sprintClip))
      if (const engine::AnimationState* state = clips->State(sprintClip)) gunAnimTime = state->time();
  }

  // 10-11. Aim or hip.
  PlayerWeapons* list = body->PlayerWeaponsComponent.Get();
  // Without a weapon list the last switch counts as 10 s ago, which passes a readyTime below 10.
  const float sinceSwitch = list ? now - list->switchTime : 10.0f;
  aiming = WeaponMotionRules::CanAim(aimPressed, body->hitPoints, sinceSwitch, weapon->readyTime, reloading,
                                     gunAnimTime, gunInHand, weapon->weaponNumber, now - weapon->reloadLastStartTime,
                                     weapon->reloadLastTime);
  SmoothMouseLook* look = body->MouseLookComponent.Get();
  const float hozChange = horizontal ? horizontal->translateChange : 0.0f;
  const float vertChange = vertical ? vertical->translateChange : 0.0f;
  if (aiming) {
    nextFov = weapon->zoomFOV;
    FovSmoothSpeed = 0.09f;
    yDampSpeed = 0.09f;
    zDampSpeed = 0.15f;
    // Sway counts for two thirds of its hip strength, so a side of 0.03 moves the aimed weapon
    // 0.02. The sprint offset and the lean play no part here.
    nextPosX = idleX + weapon->weaponZoomXPosition + side / 1.5f + bobDir * gunRunSide * f * (hozChange / sprintBobAmtX);
    nextPosY = jumpmove + jumpAmt + climbMove + switchMove + bobMove + idleY + weapon->weaponZoomYPosition +
               raise / 1.5f + bobDir * gunRunUp * f * (vertChange / sprintBobAmtY);
    nextPosZ = weapon->weaponZoomZPosition;
    if (walker) walker->state.zoomSpeed = true;
    // zoomSfxState is true while the weapon is down, so the sound plays once per raise. It starts
    // out true, which keeps the lowering sound from playing on the first hip frame.
    if (zoomSfxState && !sightsUpSnd.empty() && body->MainCamTransform)
      engine::AudioManager::PlaySoundAtPosition(sightsUpSnd, body->MainCamTransform->position());
    zoomSfxState = false;
    if (look) look->sensitivityAmt = look->sensitivity * zoomSensitivity;
    WeaponMotionRules::ApproachBob(bob, WeaponMotionRules::Zoom, dt);
    WriteBobs(vertical, horizontal, WeaponMotionRules::WriteBob(bob, WeaponMotionRules::Zoom.speed, dt, false));
    // Leaving here keeps the hip targets below from overwriting the aimed ones.
    return;
  }
  FovSmoothSpeed = 0.18f;
  yDampSpeed = list && list->switching ? 0.2f : 0.18f;
  zDampSpeed = 0.1f;
  const float leanAmt = walker ? walker->leanAmt : 0.0f;
  nextPosX = side + idleX + sideMove + horizontalGunPosAmt + leanAmt / 60.0f +
             bobDir * gunRunSide * (hozChange / sprintBobAmtX) * proneSwayX * f;
  nextPosY = raise + idleY + bobMove + climbMove + switchMove + jumpAmt + jumpmove + weapon->weaponUnzoomYPosition +
             bobDir * gunRunUp * f * (vertChange / sprintBobAmtY) * proneSwayY;
  nextPosZ = weapon->weaponUnzoomZPosition;
  if (walker) walker->state.zoomSpeed = false;
  if (!zoomSfxState && !sightsDownSnd.empty() && body->MainCamTransform)
    engine::AudioManager::PlaySoundAtPosition(sightsDownSnd, body->MainCamTransform->position());
  zoomSfxState = true;
  if (look) look->sensitivityAmt = look->sensitivity;

  const bool grounded = !walker || walker->grounded;
  const float inputX = walker ? walker->inputX : 0.0f;
  const float inputY = walker ? walker->inputY : 0.0f;
  // Sideways input is allowed only beside a strong forward or backward part: 0.7 on both axes does
  // not count as sprinting, 0.8 forward with 0.6 sideways does.
  const bool sprinting = sprintActive && inputY != 0.0f && (inputX == 0.0f || std::fabs(inputY) >= 0.75f) &&
                         !cancelSprint && !crouched && !prone && fullHeight && !aimPressed;
  const bool fireHeld = body->InputComponent && body->InputComponent->fireHold;
  // Holding fire falls through to the stances, so a grounded, upright player who shoots at a run
  // gets the walking bob.
  if (sprinting && !fireHeld) {
    if (grounded)
      WeaponMotionRules::ApproachBob(bob, WeaponMotionRules::Sprint, dt);
    else
      WeaponMotionRules::ShrinkBobInAir(bob, dt);
    WriteBobs(vertical, horizontal, WeaponMotionRules::WriteBob(bob, WeaponMotionRules::Sprint.speed, dt, false));
    nextPosZ = weapon->weaponSprintZPosition;
    return;
  }
  // Stays null in the air and while an upright player's height is still changing; the bob amounts
  // then shrink or stay as they are.
  const WeaponMotionRules::BobTargets* targets = nullptr;
  if (!grounded) {
    WeaponMotionRules::ShrinkBobInAir(bob, dt);
  } else if (crouched) {
    targets = &WeaponMotionRules::Crouch;
  } else if (prone) {
    targets = &WeaponMotionRules::Prone;
    // Input above 0.15 on either axis puts the weapon at a depth of 0.02, lying still at 0; both
    // replace the weapon's own hip depth.
    nextPosZ = (std::fabs(inputX) > 0.15f || std::fabs(inputY) > 0.15f) ? 0.02f : 0.0f;
  } else if (fullHeight) {
    targets = &WeaponMotionRules::Walk;
  }
  if (targets) WeaponMotionRules::ApproachBob(bob, *targets, dt);
  // In the air and between heights the bobs keep the speed they had.
  const float speed = targets ? targets->speed : (vertical ? vertical->bobbingSpeed : WeaponMotionRules::Walk.speed);
  WriteBobs(vertical, horizontal, WeaponMotionRules::WriteBob(bob, speed, dt, true));
}
