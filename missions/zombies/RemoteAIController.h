/*
 * Declares the state and the entry points of a component that steers one zombie. Callers choose
 * whom to chase through SetTarget and Stop, and tune the navigation through the SetAgentSettings
 * overloads and SetSpeed. Movement itself is spread over the three engine overrides and Move. All
 * of them share the public fields and the four private component references.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <memory>

namespace engine {
class Animator;
class CapsuleCollider;
class NavMeshAgent;
// Declaring the type is enough here, because a shared_ptr member may hold a type that is still
// incomplete.
struct PhysicMaterial;
class Rigidbody;
class Transform;
struct RaycastHit;
}  // namespace engine

// The zombie's motor: turns the navigation agent's desired velocity toward its target into the
// animator's "Forward" and "Turn", keeps the body on the ground and lets the animation's root
// motion move the rigid body.
class RemoteAIController : public engine::Component {
 public:
  struct AdvancedSettings {
    float stationaryTurnSpeed = 180;
    float movingTurnSpeed = 360;
    float headLookResponseSpeed = 2;
    float crouchHeightFactor = 0.6f;
    float crouchChangeSpeed = 4;
    float autoTurnThresholdAngle = 100;
    float autoTurnSpeed = 2;
    std::shared_ptr<engine::PhysicMaterial> zeroFrictionMaterial;
    std::shared_ptr<engine::PhysicMaterial> highFrictionMaterial;
    float jumpRepeatDelayTime = 0.25f;
    float runCycleLegOffset = 0.2f;
    float groundStickyEffect = 5;
  };
  struct RayHitComparer {
    bool operator()(const engine::RaycastHit& a, const engine::RaycastHit& b) const;
  };

  float jumpPower = 12;
  float airSpeed = 6;
  float airControl = 2;
  float gravityMultiplier = 2;
  float moveSpeedMultiplier = 1;
  float animSpeedMultiplier = 1;
  AdvancedSettings advancedSettings;
  engine::Ref<engine::Transform> lookTarget;
  bool onGround = false;
  engine::Vector3 currentLookPos{0.0f};
  float originalHeight = 0;
  float lastAirTime = 0;
  static constexpr float half = 0.5f;
  engine::Vector3 moveInput{0.0f};
  bool crouchInput = false;
  bool jumpInput = false;
  float turnAmount = 0;
  float forwardAmount = 0;
  engine::Vector3 velocity{0.0f};
  int forwardFloat = 0, turnFloat = 0, crouchBool = 0, groundBool = 0, jumpFloat = 0, jumpLegFloat = 0;
  bool useRootMotion = true;
  bool IsUpdatingPosition = false;
  float targetChangeTolerance = 1;
  engine::Vector3 m_LastPosition{0.0f};
  engine::Vector3 targetPos{0.0f};
  engine::Ref<engine::Transform> target;

  engine::NavMeshAgent* Agent() const { return agent_.Get(); }
  engine::Animator* Animator() const { return animator_.Get(); }

  void Init();
  void InitComponents();
  void SetTarget(engine::Transform* newTarget) { target = newTarget; }
  // Clears the target reference and nothing else: targetPos, hasTargetPos_ and the agent keep
  // their values at this point.
  void Stop() { target = nullptr; }
  void SetAgentSettings(float speed, float acceleration, float stoppingDistance);
  // The number of arguments picks the overload, so the second one changes meaning: in (4, 2) the 2
  // is the stopping distance, in (4, 2, 1) it is the acceleration.
  void SetAgentSettings(float speed, float stoppingDistance);
  void SetSpeed(float speed);
  void Move(engine::Vector3 move, bool crouch, bool jump, const engine::Vector3& lookPos);

  void Update() override;
  void OnAnimatorMove() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  // Kept apart from targetPos because that vector starts at the origin, which is also a possible
  // position.
  bool hasTargetPos_ = false;
  engine::Ref<engine::NavMeshAgent> agent_;
  engine::Ref<engine::Rigidbody> rigid_;
  engine::Ref<engine::CapsuleCollider> capsule_;
  engine::Ref<engine::Animator> animator_;
};
