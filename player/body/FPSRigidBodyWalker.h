#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "player/body/PlayerMovementRules.h"

#include <memory>
#include <string>

namespace engine {
class CapsuleCollider;
class Rigidbody;
class WorldRecenter;
struct PhysicMaterial;
}  // namespace engine
class FPSPlayer;
class Footsteps;
class InputControl;
class SmoothMouseLook;
class WeaponBehavior;

// Moves the local player: an upright capsule with a rigid body whose rotation is frozen. Each
// physics step turns the input's move commands into a velocity change, adds extra gravity,
// tests the ground and charges falls to the body (the rules are PlayerMovementRules); each frame
// it sets the moving flag and the capsule's friction.
class FPSRigidBodyWalker : public engine::Component {
 public:
  static constexpr float WALK_SPEED = 4.25f;
  static constexpr float INPUT_LERP = 6.0f;

  engine::Ref<SmoothMouseLook> SmoothMouseLookComponent;
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  engine::Ref<InputControl> InputComponent;
  engine::Ref<Footsteps> FootstepsComponent;
  engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
  engine::Ref<engine::WorldRecenter> WorldRecenterComponent;
  std::shared_ptr<engine::PhysicMaterial> highFriction;
  std::shared_ptr<engine::PhysicMaterial> zeroFriction;
  engine::Ref<engine::GameObject> mainObj;
  engine::Ref<engine::GameObject> CameraObj;
  engine::Ref<engine::Transform> mainCamTransform;
  engine::Ref<engine::Rigidbody> WalkerRigidbody;
  engine::Ref<engine::CapsuleCollider> capsule;
  engine::Ref<engine::GameObject> leanObj;
  engine::Ref<engine::CapsuleCollider> leanCol;
  std::string landfx;
  int clipMask = ~((1 << 2) | (1 << 8));

  // The rules' state and tuning; the fields below mirror what other components read.
  PlayerMovementRules::State state;
  PlayerMovementRules::Tuning tuning;
  float inputX = 0.0f, inputY = 0.0f;
  float walkSpeed = 4.0f;
  float sprintSpeed = 9.0f;
  float jumpSpeed = 3.0f;
  float playerHeightMod = 0.0f;
  float crouchHeightPercentage = 0.5f;
  float standingCapsuleheight = 2.0f;
  float crouchingCapsuleHeight = 1.25f;
  float standingCamHeight = 0.9f;
  float crouchingCamHeight = 0.45f;
  float proneCamHeight = -0.3f;
  float capsuleCastHeight = 0.75f;
  float capsuleCastDist = 0.4f;
  float rayCastHeight = 2.6f;
  float leanDistance = 0.75f;
  float leanAmt = 0.0f;  // lean is a reserved state: nothing enters it, so these stay 0
  float leanPos = 0.0f;
  float midPos = 0.9f;
  float camDampSpeed = 0.1f;
  float lowpos = 0.0f;
  float staminaForSprint = 5.0f;
  float staminaForSprintAmt = 5.0f;
  float sprintStopTime = 0.0f;
  float sprintDelay = 0.4f;
  float antiBunnyHopFactor = 0.35f;
  bool moving = false;
  bool grounded = false;
  bool hideWeapon = false;
  bool cancelSprint = false;
  bool canRun = false;
  bool sprintActive = false;
  bool holdingObject = false;
  bool holdingBreath = false;
  bool proneMove = false;
  bool climbing = false;
  bool noClimbingSfx = false;
  bool jumping = false;
  bool jumpBtn = true;
  bool parentState = false;
  bool lowerGunForClimb = true, lowerGunForSwim = true, lowerGunForHold = true;
  bool wasInit = false;

  void Init();
  void CalculateFallingDamage(float distance);
  // Sent by a ladder trigger while the player is inside it.
  void SetClimbing(bool value) { climbing = value; }
  float landStartTime() const { return state.landStartTime; }

  void FixedUpdate() override;
  void Update() override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  const engine::MessageTable* Messages() const override;

 private:
  class PhysicsQueries;
  bool MainCameraLive() const;
  void ApplyPosture(float health);
};
