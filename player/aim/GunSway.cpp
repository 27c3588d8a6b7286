/*
 * Steers the weapon holder from the main camera's local angles. Update picks the sway limits from
 * the player's state, compares the camera's angles with damped copies of them and turns the
 * difference into side, raise and roll. Side and raise are handed to Ironsights, which adds them
 * to the weapon's position; the roll and the walk bob go into this object's own rotation. Init has
 * to run first, since Update returns until it has.
 */
#include "player/aim/GunSway.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/body/HorizontalBob.h"
#include "player/aim/Ironsights.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/aim/WeaponMotionRules.h"

void GunSway::Init() {
  if (!FPSPlayerComponent)
    if (PlayerManager* manager = PlayerManager::Instance()) FPSPlayerComponent = manager->fpsPlayer;
  walkBobYawAmount = engine::Mathf::Clamp01(walkBobYawAmount);
  walkBobRollAmount = engine::Mathf::Clamp01(walkBobRollAmount);
  sprintBobYawAmount = engine::Mathf::Clamp01(sprintBobYawAmount);
  sprintBobRollAmount = engine::Mathf::Clamp01(sprintBobRollAmount);
  gunBobRoll *= walkBobRollAmount;
  gunBobYaw *= walkBobYawAmount;
  wasInit = true;
}

void GunSway::Update() {
  const float dt = engine::Time::deltaTime();
  FPSPlayer* body = FPSPlayerComponent.Get();
  // The sway below divides by dt, so a paused game or a zero-length frame must leave here.
  if (!wasInit || !body || engine::Time::timeScale() == 0.0f || dt == 0.0f) return;
  WeaponBehavior* weapon = body->WeaponBehaviorComponent.Get();
  if (!weapon) return;
  FPSRigidBodyWalker* walker = body->FPSWalkerComponent.Get();
  Ironsights* sights = body->IronsightsComponent.Get();
  const bool running = walker && walker->canRun;
  const bool aimingGun = body->zoomed && !weapon->IsMelee() && !(sights && sights->reloading);
  const auto swing = WeaponMotionRules::SwingFor(running, aimingGun, swayAmount, rollSwayAmount,
                                                 weapon->swayAmountUnzoomed, weapon->swayAmountZoomed);
  swingAmt = swing.amount;
  swingSpeed = swing.speed;
  rollSpeed = swing.roll;
  if (running) {
    // Yaw and roll move at 60 units a second between a walking and a sprinting value. With amounts
    // of 1 the yaw runs between -16 and 12, so its sign flips and the change takes about 28 / 60 =
    // 0.47 s.
    if (gunBobYaw < sprintBobYawAmount * 12.0f) gunBobYaw += 60.0f * dt;
    if (gunBobRoll < sprintBobRollAmount * 15.0f) gunBobRoll += 60.0f * dt;
  } else {
    if (gunBobYaw > walkBobYawAmount * -16.0f) gunBobYaw -= 60.0f * dt;
    if (gunBobRoll > walkBobRollAmount * 15.0f) gunBobRoll -= 60.0f * dt;
  }
  engine::Transform* camera = body->MainCamTransform.Get();
  if (!camera) return;
  const engine::Vector3 angles = engine::EulerAngles(camera->localRotation());
  targetRotation.x = angles.x;
  targetRotation.y = angles.y;
  targetRotation.z = engine::Mathf::MoveTowardsAngle(targetRotation.z, angles.z, 0.0625f * dt);
  // The damped angles still hold last frame's values here, so the difference measures how far the
  // view has turned ahead of them. Damping them before this point would shrink the sway.
  // DeltaAngle takes the short way round, so 359 to 1 degree counts as 2.
  localSide = -engine::Mathf::DeltaAngle(targetRotation2.y, targetRotation.y) * swingSpeed / dt;
  localRaise = engine::Mathf::DeltaAngle(targetRotation2.x, targetRotation.x) * swingSpeed / dt;
  if (sights) {
    sights->side = engine::Mathf::Clamp(localSide, -swingAmt, swingAmt);
    sights->raise = engine::Mathf::Clamp(localRaise, -swingAmt, swingAmt);
  }
  // While running rollSpeed is 0, so the roll eases back to 0.
  localRoll = engine::Mathf::LerpAngle(
      localRoll, engine::Mathf::DeltaAngle(targetRotationRoll, targetRotation.y) * rollSpeed * -3.0f, 5.0f * dt);
  targetRotation2.x = engine::Mathf::SmoothDampAngle(targetRotation2.x, targetRotation.x, dampVelocity.x, dampSpeed, dt);
  targetRotation2.y = engine::Mathf::SmoothDampAngle(targetRotation2.y, targetRotation.y, dampVelocity.y, dampSpeed, dt);
  targetRotationRoll = engine::Mathf::SmoothDampAngle(targetRotationRoll, targetRotation.y, rollVelocity, 0.075f, dt);
  const float d = body->HorizontalBobComponent ? body->HorizontalBobComponent->dampOrg : 0.0f;
  transform().SetLocalEulerAngles({targetRotation.x, targetRotation.y + d * gunBobYaw,
                                   targetRotation.z + localRoll - d * gunBobRoll});
}
