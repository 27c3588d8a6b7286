/*
 * Drives the player's rigidbody. Each physics step gathers position, velocity, input and health,
 * hands them to PlayerMovementRules::FixedStep and applies the step it returns, then a jump if one
 * is due. PhysicsQueries answers the rules' questions about walls, ground and slopes with casts,
 * while the collision callbacks maintain lowpos, the steep-contact flag and the parenting to
 * platforms. The state record carries over from step to step, and fields such as grounded, inputX
 * and jumping are copies taken from it. Init has to come first, because it finds the body and
 * capsule and derives the heights and cast lengths used later.
 */
#include "player/body/FPSRigidBodyWalker.h"

#include "core/Helpers.h"
#include "core/items/PickupType.h"
#include "core/SoundManagerWrapper.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/WorldRecenter.h"
#include "engine/anim/Animation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "player/manager/Boosts.h"
#include "player/body/FPSPlayer.h"
#include "player/body/Footsteps.h"
#include "player/input/InputControl.h"
#include "player/manager/NetworkedAvatar.h"
#include "player/manager/PlayerManager.h"
#include "player/input/SmoothMouseLook.h"

#include <cmath>

using engine::Time;
using engine::Vector3;

const engine::MessageTable* FPSRigidBodyWalker::Messages() const {
  static const auto table = engine::MessageTable::Of<FPSRigidBodyWalker>({
      {"SetClimbing", &FPSRigidBodyWalker::SetClimbing},
  });
  return &table;
}

// The world queries of the rules, answered by the physics world against clipMask.
class FPSRigidBodyWalker::PhysicsQueries final : public PlayerMovementRules::World {
 public:
  explicit PhysicsQueries(FPSRigidBodyWalker& walker) : w_(walker) {}

  bool ForwardBlocked(bool& hitHasRigidbody) override {
    const engine::CapsuleCollider* cap = w_.capsule.Get();
    if (!cap) return false;
    const Vector3 position = w_.transform().position();
    const Vector3 up = w_.transform().up();
    const float radius = cap->radius();
    const float height = cap->height();
    const bool crouched = w_.state.crouched, prone = w_.state.prone;
    if (!crouched && !prone) {
      // Standing reach is 0.4 plus a fifth of playerHeightMod. With a radius of 0.5, crouching
      // reaches 0.51 and prone 0.26.
      w_.capsuleCastDist = w_.playerHeightMod * 0.2f + 0.4f;
    } else {
      w_.capsuleCastDist = prone ? radius * 0.5f + 0.01f : radius + 0.01f;
    }
    // Standing, the sweep starts below the centre but not at the foot. For height 2 and radius 0.5
    // it spans from 0.58 below the centre to 1.07 above, so obstacles lower than about 0.42 above
    // the foot pass under it.
    const Vector3 sweepBase = (!crouched && !prone) ? position - up * (radius * 0.66f) : position;
    const Vector3 sweepHeight = position + up * (height * 0.66f - radius);
    engine::RaycastHit hit;
    if (!engine::Physics::CapsuleCast(sweepBase, sweepHeight, radius * 0.5f, w_.transform().forward(), hit,
                                      w_.capsuleCastDist, w_.clipMask, engine::QueryTriggerInteraction::Ignore))
      return false;
    // Written only when something blocks; otherwise the caller's value stays as it was.
    hitHasRigidbody = static_cast<bool>(hit.rigidbody);
    return true;
  }

  bool GroundBelow(std::string& tag) override {
    const engine::CapsuleCollider* cap = w_.capsule.Get();
    if (!cap) return false;
    const Vector3 position = w_.transform().position();
    const float radius = cap->radius();
    // The cast's lower sphere is centred on the body, so ground that the slope ray finds straight
    // below, between the sphere's rim and the cast's reach, is ground the cast would reach too:
    // the ray answers for the costly sweep whenever it can.
    if (const engine::RaycastHit* down = DownRay()) {
      // With radius 0.5 and capsuleCastHeight 0.75, ray hits from 0.45 to 1.2 below the centre
      // count as ground. The ray itself is longer, so hits beyond that have to be refused here.
      const float rim = radius * 0.9f;
      if (down->distance >= rim && down->distance <= rim + w_.capsuleCastHeight) {
        if (down->collider) tag = down->collider->tag();
        return true;
      }
    }
    // The sweep still finds ground under the edge of the body when the centre ray falls into a gap
    // or past a ledge.
    const Vector3 top = position + engine::Vec3::Up * (cap->height() * 0.5f - radius * 1.25f);
    engine::RaycastHit hit;
    if (!engine::Physics::CapsuleCast(position, top, radius * 0.9f, engine::Vec3::Down, hit, w_.capsuleCastHeight,
                                      w_.clipMask, engine::QueryTriggerInteraction::Ignore))
      return false;
    if (hit.collider) tag = hit.collider->tag();
    return true;
  }

  bool SlopeTooSteep(const Vector3& moveDirection, float slopeLimit, std::string& groundTag) override {
    const Vector3 position = w_.transform().position();
    const engine::RaycastHit* down = DownRay();
    if (!down) return false;
    const engine::RaycastHit& first = *down;
    // The tag is reported before the angle is judged, so gentle ground names its surface too.
    if (first.collider) groundTag = first.collider->tag();
    if (engine::Angle(first.normal, engine::Vec3::Up) <= slopeLimit) return false;
    const float radius = w_.capsule ? w_.capsule->radius() : 0.5f;
    engine::RaycastHit second;
    // A second ray, one radius ahead in the direction of movement, tells uphill from downhill. If
    // it finds nothing, the slope doesn't block.
    if (!engine::Physics::Raycast(position + engine::Normalized(moveDirection) * radius, engine::Vec3::Down, second,
                                  w_.rayCastHeight, w_.clipMask, engine::QueryTriggerInteraction::Ignore))
      return false;
    // Only a steep slope that doesn't fall away blocks: with the first hit at 1.0, a second at 1.4
    // blocks and one at 0.6 lets the player walk down.
    return second.point.y - first.point.y >= 0.0f;
  }

 private:
  // The ray straight down from the body over the slope test's length, cast once per step.
  const engine::RaycastHit* DownRay() {
    // The flag is separate from the result so that a miss is remembered as well, and GroundBelow
    // and SlopeTooSteep share one cast.
    if (!downCast_) {
      downCast_ = true;
      downHit_ = engine::Physics::Raycast(w_.transform().position(), engine::Vec3::Down, down_, w_.rayCastHeight,
                                          w_.clipMask, engine::QueryTriggerInteraction::Ignore);
    }
    return downHit_ ? &down_ : nullptr;
  }

  FPSRigidBodyWalker& w_;
  engine::RaycastHit down_;
  // The cached ray is never cleared, so an instance is good for one step only; FixedUpdate makes a
  // new one each time.
  bool downCast_ = false;
  bool downHit_ = false;
};

void FPSRigidBodyWalker::Init() {
  PlayerManager* manager = PlayerManager::Instance();
  if (!FPSPlayerComponent && manager) FPSPlayerComponent = manager->fpsPlayer;
  walkSpeed = sprintSpeed = WALK_SPEED;
  tuning.InputLerpSpeed = INPUT_LERP;
  tuning.strafeSpeedPercentage = 1.8f;
  tuning.diagonalStrafeAmt = 1.1f;
  tuning.backwardSpeedPercentage = 1.35f;
  if (manager && manager->Boosts && manager->Boosts->CheckIsActive(static_cast<int>(PickupType::FASTER_WALK))) {
    const float base = walkSpeed;
    // The boost comes to 5 percent: a speed of 4 becomes 4.2.
    walkSpeed += walkSpeed * 0.1f * 0.5f;
    Helpers::DebugLogWarning("Increased walk speed:base:  " + std::to_string(base) +
                             " boosted: " + std::to_string(walkSpeed));
  }
  // Copied after the boost, because the rules are given tuning and not this field.
  tuning.walkSpeed = walkSpeed;
  WalkerRigidbody = GetComponent<engine::Rigidbody>();
  if (WalkerRigidbody) {
    // Physics must not turn the body, since FixedUpdate sets its heading from the camera; a topple
    // lifts this again.
    WalkerRigidbody->SetFreezeRotation(true);
    WalkerRigidbody->SetUseGravity(true);
  }
  capsule = GetComponent<engine::CapsuleCollider>();
  if (leanObj) leanCol = leanObj->GetComponent<engine::CapsuleCollider>();
  if (FPSPlayerComponent) {
    mainCamTransform = FPSPlayerComponent->MainCamTransform;
    if (mainCamTransform) CameraObj = &mainCamTransform->gameObject();
    SmoothMouseLookComponent = FPSPlayerComponent->MouseLookComponent;
    InputComponent = FPSPlayerComponent->InputComponent;
    FootstepsComponent = FPSPlayerComponent->FootStepsComponent;
  }
  WorldRecenterComponent = GetComponent<engine::WorldRecenter>();
  // The player's root is the rig it was placed under; leaving a platform puts it back there.
  if ((!mainObj || mainObj.Get() == &gameObject()) && transform().parent())
    mainObj = &transform().parent()->gameObject();
  staminaForSprintAmt = staminaForSprint;
  float height = 2.0f;
  if (capsule) {
    capsule->SetHeight(2.0f);
    capsule->SetRadius(0.5f);
    height = 2.0f + playerHeightMod;
    capsule->SetHeight(height);
    // The radius is a quarter of the height: a playerHeightMod of 0.4 gives height 2.4 and radius
    // 0.6.
    capsule->SetRadius(height * 0.25f);
    if (leanCol) leanCol->SetRadius(capsule->radius());
  }
  leanDistance = height * 0.375f;
  standingCapsuleheight = playerHeightMod + 2.2f;
  // ApplyPosture switches to these heights later. With no height modifier, standing is 2.2, and a
  // crouchHeightPercentage of 0.5 would give 2.2 * 0.5 * 1.25 = 1.375 crouched.
  crouchingCapsuleHeight = standingCapsuleheight * crouchHeightPercentage * 1.25f;
  standingCamHeight = standingCapsuleheight * 0.42f;
  midPos = standingCamHeight;  // standing from the start, not low until the posture first runs
  crouchingCamHeight = crouchHeightPercentage * standingCamHeight;
  capsuleCastHeight = height * 0.375f;
  rayCastHeight = height * 1.3f;
  // Taller bodies jump faster: a modifier of 0.4 at height 2.4 divides by 5/6, which is 1.2 times
  // the speed. The field is its own input, so a second Init would scale it again.
  jumpSpeed = jumpSpeed / (1.0f - playerHeightMod / height);
  lowpos = transform().position().y;
  sprintDelay = 0.4f;
  state.speed = 0.0f;
  wasInit = true;
}

// A missing player or camera counts as not live, which stops both Update and FixedUpdate.
bool FPSRigidBodyWalker::MainCameraLive() const {
  const engine::Camera* camera = FPSPlayerComponent ? FPSPlayerComponent->MainCamera.Get() : nullptr;
  return camera && camera->isActiveAndEnabled();
}

void FPSRigidBodyWalker::CalculateFallingDamage(float distance) {
  const float damage = PlayerDamageRules::FallDamage(distance, tuning.fallDamageMultiplier);
  if (damage > 0.0f && FPSPlayerComponent) FPSPlayerComponent->ApplyDamage(damage);
}

void FPSRigidBodyWalker::ApplyPosture(float health) {
  // For the first half second of a level the capsule keeps the size Init gave it.
  if (Time::timeSinceLevelLoad() <= 0.5f || !capsule) return;
  float height = standingCapsuleheight;
  // A body with less than 1 health lies as low as a prone one, whatever its posture.
  if (state.prone || health < 1.0f) {
    midPos = proneCamHeight;
    height = crouchingCapsuleHeight / 1.15f;
  } else if (state.crouched) {
    midPos = crouchingCamHeight;
    height = crouchingCapsuleHeight;
  } else {
    midPos = standingCamHeight;
  }
  // Written only on a change, so a steady posture leaves the collider alone.
  if (capsule->height() != height) capsule->SetHeight(height);
}

void FPSRigidBodyWalker::FixedUpdate() {
  if (!CameraObj || !MainCameraLive() || Time::timeScale() <= 0.0f || !WalkerRigidbody) return;
  // Fetched again each step, so a change of weapon on the player is picked up.
  if (FPSPlayerComponent) WeaponBehaviorComponent = FPSPlayerComponent->WeaponBehaviorComponent;
  const float health = FPSPlayerComponent ? FPSPlayerComponent->hitPoints : 100.0f;

  // These values are kept outside the state record and have to be copied in before FixedStep reads
  // it.
  state.climbing = climbing;
  state.midPos = midPos;
  state.standingCamHeight = standingCamHeight;
  PlayerMovementRules::Body body;
  body.position = transform().position();
  body.velocity = WalkerRigidbody->velocity();
  body.rotation = transform().rotation();
  body.mass = WalkerRigidbody->mass();
  body.health = health;
  body.lookPitch = SmoothMouseLookComponent ? SmoothMouseLookComponent->inputY : 0.0f;
  const float moveX = InputComponent ? InputComponent->moveX : 0.0f;
  const float moveY = InputComponent ? InputComponent->moveY : 0.0f;

  PhysicsQueries world(*this);
  const float dt = Time::fixedDeltaTime();
  const float now = Time::time();
  // The body turns with the view before it is driven.
  transform().SetRotation(engine::Euler(0.0f, CameraObj->transform().eulerAngles().y, 0.0f));
  // The rotation stored above dates from before the turn; without this second read the rules would
  // work with the previous heading.
  body.rotation = transform().rotation();
  const PlayerMovementRules::Step step =
      PlayerMovementRules::FixedStep(state, tuning, world, body, moveX, moveY, dt, now);
  inputX = state.inputX;
  inputY = state.inputY;
  grounded = state.grounded;
  // AimToggle reads this flag and treats it as letting go of the aim button.
  hideWeapon = (holdingBreath && lowerGunForSwim) || (climbing && lowerGunForClimb) || (holdingObject && lowerGunForHold);

  if (step.landed && step.playLandFx) {
    if (!landfx.empty() && mainCamTransform)
      SoundManagerWrapper::PlaySoundAtVector(landfx, mainCamTransform->position(), 1.0f);
    if (auto* animation = CameraObj->GetComponent<engine::Animation>()) {
      // Rewound first, so a second landing during the clip starts it again from the beginning.
      if (animation->IsPlaying("CameraLand")) animation->Rewind("CameraLand");
      animation->CrossFade("CameraLand", 0.35f);
    }
  }
  // The step's figure only decides whether there is damage; the amount is worked out again from
  // the drop, so a fall from 12 to 2 counts as 10.
  if (step.fallDamage > 0.0f) CalculateFallingDamage(state.fallStartLevel - body.position.y);
  if (FootstepsComponent) FootstepsComponent->materialType = step.groundTag;
  if (!step.landTag.empty() && FootstepsComponent && !state.inWater) {
    const std::string clip = FootstepsComponent->LandingClip(step.landTag);
    if (!clip.empty()) landfx = clip;
  }

  ApplyPosture(health);
  const bool aiming = FPSPlayerComponent && FPSPlayerComponent->zoomed;
  tuning.jumpSpeed = jumpSpeed;
  // TryJump is called for a dead body too, but its speed is used only with at least 1 health.
  if (const float up = PlayerMovementRules::TryJump(state, tuning, InputComponent && InputComponent->jumpHold, aiming, now);
      up > 0.0f && health >= 1.0f) {
    Vector3 v = WalkerRigidbody->velocity();
    // Only the vertical part is replaced, so a running jump keeps its horizontal speed.
    v.y = up;
    WalkerRigidbody->SetVelocity(v);
    if (auto* animation = CameraObj->GetComponent<engine::Animation>()) animation->CrossFade("CameraJump", 0.35f);
  }
  jumping = state.jumping;
  if (step.setVerticalVelocity) {
    Vector3 v = WalkerRigidbody->velocity();
    // Written after the jump, so if both happen in one step this value wins.
    v.y = step.verticalVelocity;
    WalkerRigidbody->SetVelocity(v);
  }
  if (step.topple) {
    // Physics may now tip the body over, and mouse look is switched off with it.
    WalkerRigidbody->SetFreezeRotation(false);
    if (SmoothMouseLookComponent) SmoothMouseLookComponent->SetEnabled(false);
  }
  // VelocityChange ignores the body's mass, while the Force mode used for extraForce depends on
  // it.
  if (step.applyVelocityChange) WalkerRigidbody->AddForce(step.velocityChange, engine::ForceMode::VelocityChange);
  WalkerRigidbody->SetUseGravity(step.engineGravity);
  if (step.extraForce != Vector3(0.0f)) WalkerRigidbody->AddForce(step.extraForce, engine::ForceMode::Force);
}

void FPSRigidBodyWalker::Update() {
  if (!CameraObj || !MainCameraLive()) return;
  if (mainCamTransform) {
    const float above = mainCamTransform->position().y - transform().position().y;
    // Applies once the camera is within 5 percent of standing height: for 0.924, that is above
    // about 0.878.
    if (above > standingCamHeight * 0.95f) camDampSpeed = 0.1f;
  }
  moving = std::fabs(inputY) > 0.01f || std::fabs(inputX) > 0.01f;
  NetworkedAvatar* avatar = GetComponent<NetworkedAvatar>();
  if (capsule) {
    // The material follows movement and is set only when it differs; the avatar is told the same
    // choice as 0 for moving and 1 for still.
    const auto& wanted = moving ? zeroFriction : highFriction;
    if (wanted && capsule->material() != wanted) capsule->SetMaterial(wanted);
  }
  if (avatar) avatar->PlayerPhysicMaterial = moving ? 0 : 1;
  jumpBtn = state.jumpBtn;
}

void FPSRigidBodyWalker::OnCollisionStay(const engine::Collision& collision) {
  if (!capsule || !enabled()) return;
  const float bottom = transform().position().y - capsule->height() * 0.5f;
  float lowest = lowpos;
  bool any = false;
  for (const auto& contact : collision.contacts) {
    // Only contacts around the foot count: with the centre at 10, height 2 and radius 0.5, those
    // below 9.5.
    if (contact.point.y >= bottom + capsule->radius()) continue;
    engine::GameObject* other = collision.gameObject();
    // Layer 15 carries the player along as its child, but only when stood on: a surface of 70
    // degrees or more, such as its side, doesn't attach. parentState prevents attaching again at
    // each contact.
    if (!parentState && other && other->layer() == 15 && engine::Angle(contact.normal, engine::Vec3::Up) < 70.0f) {
      transform().SetParent(&other->transform());
      parentState = true;
    }
    // The first foot contact replaces the old lowpos and later ones can only lower it, so a low
    // point from an earlier step doesn't linger.
    lowest = any ? std::min(lowest, contact.point.y) : contact.point.y;
    any = true;
    state.capsuleTooSteep = engine::Angle(contact.normal, engine::Vec3::Up) > tuning.slopeLimit && !state.inWater &&
                            lowest < bottom - 0.2f;
  }
  if (any) lowpos = lowest;
}

void FPSRigidBodyWalker::OnCollisionExit(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (other && other->layer() == 15) {
    const bool toRoot = WorldRecenterComponent && WorldRecenterComponent->removePrefabRoot;
    // With removePrefabRoot set, or no rig known, the player is left without a parent.
    transform().SetParent(toRoot || !mainObj ? nullptr : &mainObj->transform());
  }
  parentState = false;
  state.inWater = false;
  // Cleared on any exit, whatever the layer; contacts that remain set this and lowpos again at the
  // next OnCollisionStay.
  state.capsuleTooSteep = false;
  lowpos = transform().position().y;
}
