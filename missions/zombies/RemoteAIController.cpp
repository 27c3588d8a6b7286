/*
 * Walks a zombie towards its target by turning the navigation agent's desired velocity into
 * rotation, physics velocity and animator values. Update refreshes the destination and calls Move,
 * which turns the body, settles it on the ground and feeds the animator; OnAnimatorMove then
 * replaces the horizontal velocity with that of the animation while grounded. The two share
 * onGround and the rigid body's velocity. Init has to run before Move drives the animator, because
 * it computes the parameter hashes.
 */
#include "missions/zombies/RemoteAIController.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {

// How far under and over the feet the ground may lie.
constexpr float kGroundBelow = 0.4f;
constexpr float kGroundAbove = 0.1f;

}  // namespace

bool RemoteAIController::RayHitComparer::operator()(const engine::RaycastHit& a, const engine::RaycastHit& b) const {
  // Orders hits nearest first; the strict comparison is what standard sorting requires.
  return a.distance < b.distance;
}

void RemoteAIController::InitComponents() {
  agent_ = GetComponent<engine::NavMeshAgent>();
  rigid_ = GetComponent<engine::Rigidbody>();
  capsule_ = GetComponent<engine::CapsuleCollider>();
  animator_ = GetComponent<engine::Animator>();
}

void RemoteAIController::Init() {
  InitComponents();
  forwardFloat = engine::Animator::StringToHash("Forward");
  turnFloat = engine::Animator::StringToHash("Turn");
  crouchBool = engine::Animator::StringToHash("Crouch");
  groundBool = engine::Animator::StringToHash("OnGround");
  jumpFloat = engine::Animator::StringToHash("Jump");
  jumpLegFloat = engine::Animator::StringToHash("JumpLeg");
  if (capsule_) {
    originalHeight = capsule_->height();
    capsule_->SetCenter(engine::Vec3::Up * originalHeight * half);
  }
}

void RemoteAIController::SetAgentSettings(float speed, float acceleration, float stoppingDistance) {
  // Lets settings arrive before Init by fetching the components on demand. Without an agent the
  // values are dropped, not kept for later.
  if (!agent_) InitComponents();
  if (!agent_) return;
  agent_->SetSpeed(speed);
  agent_->SetAcceleration(acceleration);
  agent_->SetStoppingDistance(stoppingDistance);
}

void RemoteAIController::SetAgentSettings(float speed, float stoppingDistance) {
  if (!agent_) InitComponents();
  if (!agent_) return;
  agent_->SetSpeed(speed);
  agent_->SetStoppingDistance(stoppingDistance);
}

void RemoteAIController::SetSpeed(float speed) {
  if (!agent_) InitComponents();
  if (agent_) agent_->SetSpeed(speed);
}

void RemoteAIController::Update() {
  if (IsUpdatingPosition) return;
  // A point straight ahead has a local angle of 0, so the automatic turn in Move leaves a standing
  // zombie's heading alone.
  const Vector3 look = transform().position() + transform().forward() * 100.0f;
  if (!target) {
    // Still called without a target, so that the ground test, friction and animator values keep up
    // while the zombie stands.
    Move(engine::Vec3::Zero, false, false, look);
    return;
  }
  const Vector3 goal = target->position();
  // A new path is requested once the target is farther than the tolerance from the last goal sent,
  // not from its place in the previous frame, so slow drift adds up and is noticed. The flag makes
  // the first goal count wherever it lies.
  if (!hasTargetPos_ || engine::Distance(goal, targetPos) > targetChangeTolerance) {
    targetPos = goal;
    hasTargetPos_ = true;
    if (agent_) agent_->SetDestination(targetPos);
  }
  if (animator_) Move(agent_ ? agent_->desiredVelocity() : engine::Vec3::Zero, false, false, look);
  m_LastPosition = transform().position();
}

void RemoteAIController::Move(Vector3 move, bool, bool, const Vector3& lookPos) {
  if (!rigid_) InitComponents();
  // Limits the input to length 1 and leaves shorter input alone: (3, 0, 4) becomes (0.6, 0, 0.8).
  if (engine::Magnitude(move) > 1.0f) move = engine::Normalized(move);
  currentLookPos = lookPos;
  moveInput = move;
  velocity = rigid_ ? rigid_->velocity() : engine::Vec3::Zero;
  const float dt = engine::Time::deltaTime();
  engine::Transform& self = transform();

  // In local space the direction splits into a turn in radians and a forward share. Straight ahead
  // gives 0 and 1, directly right gives about 1.57 and 0, and no input gives 0 for both.
  const Vector3 local = self.InverseTransformDirection(moveInput);
  turnAmount = std::atan2(local.x, local.z);
  forwardAmount = local.z;
  // With almost no forward movement, the body turns towards the look point instead, once that lies
  // beyond the threshold angle.
  if (std::fabs(forwardAmount) < 0.01f) {
    const Vector3 lookLocal = self.InverseTransformPoint(currentLookPos);
    const float angle = std::atan2(lookLocal.x, lookLocal.z) * engine::Mathf::Rad2Deg;
    if (std::fabs(angle) > advancedSettings.autoTurnThresholdAngle)
      turnAmount += angle * advancedSettings.autoTurnSpeed * 0.001f;
  }
  // The turn rate shifts from the standing to the moving value as the forward share goes from 0 to
  // 1.
  const float turnSpeed = engine::Mathf::Lerp(advancedSettings.stationaryTurnSpeed, advancedSettings.movingTurnSpeed,
                                              forwardAmount);
  self.Rotate(Vector3(0.0f, turnAmount * turnSpeed * dt, 0.0f));

  // Ground test: the walkable surface under the feet, from the navigation mesh the zombie walks
  // on; off the mesh, the nearest solid hit under the feet (triggers, such as the body parts, do
  // not count).
  const Vector3 feet = self.position();
  engine::RaycastHit ground;
  float groundHeight = 0.0f;
  // Accepts ground from 0.4 below to 0.1 above the feet. The fallback ray covers the same span by
  // starting 0.1 up and running 0.5 down.
  bool grounded = engine::NavMesh::GroundHeight(feet, kGroundBelow, kGroundAbove, groundHeight);
  if (grounded)
    ground.point = Vector3(feet.x, groundHeight, feet.z);
  else
    grounded = engine::Physics::Raycast(feet + engine::Vec3::Up * kGroundAbove, -engine::Vec3::Up, ground,
                                        kGroundBelow + kGroundAbove, engine::Physics::DefaultRaycastLayers,
                                        engine::QueryTriggerInteraction::Ignore);
  // A body rising at half the jump power or faster skips this block, so the ground just below
  // cannot pull it back down.
  if (velocity.y < jumpPower * 0.5f) {
    onGround = false;
    if (rigid_) rigid_->SetUseGravity(true);
    if (grounded) {
      if (velocity.y <= 0 && rigid_) {
        const Vector3 p = rigid_->position();
        // Moves a limited step towards the ground in each frame, which closes small gaps on slopes
        // and steps without a visible jump.
        rigid_->SetPosition(engine::MoveTowards(p, ground.point, dt * advancedSettings.groundStickyEffect));
      }
      onGround = true;
      // Gravity would otherwise keep working against the height set above.
      if (rigid_) rigid_->SetUseGravity(false);
    }
  }
  if (!onGround) lastAirTime = engine::Time::time();

  if (capsule_) {
    const bool still = engine::SqrMagnitude(moveInput) == 0.0f;
    // High friction keeps an idle zombie from sliding. Without that material, or while moving or
    // airborne, the frictionless one is used if set.
    if (onGround && still && advancedSettings.highFrictionMaterial)
      capsule_->SetMaterial(advancedSettings.highFrictionMaterial);
    else if (advancedSettings.zeroFrictionMaterial)
      capsule_->SetMaterial(advancedSettings.zeroFrictionMaterial);
  }

  if (onGround) {
    // Changes the local copy of the velocity; the body receives it at the end of the method.
    velocity.y = 0;
    if (engine::SqrMagnitude(moveInput) == 0.0f) velocity.x = velocity.z = 0;
  } else {
    const Vector3 airMove = moveInput * airSpeed;
    // The share of the gap to the wanted air speed closed in this frame. A dt of 0.02 with an
    // airControl of 2 would close 4 percent; the clamp stops a long frame from overshooting.
    const float f = std::clamp(dt * airControl, 0.0f, 1.0f);
    velocity.x += (airMove.x - velocity.x) * f;
    velocity.z += (airMove.z - velocity.z) * f;
    if (rigid_) {
      rigid_->SetUseGravity(true);
      // The body already gets normal gravity from the physics step, so just the surplus is added;
      // a multiplier of 1 adds nothing.
      rigid_->AddForce(engine::Physics::gravity() * gravityMultiplier - engine::Physics::gravity());
    }
  }

  if (animator_) {
    animator_->SetApplyRootMotion(useRootMotion);
    // Without root motion nothing in the animation moves the body, so it is shifted here: a
    // forward share of 0.5 at a dt of 0.02 moves it 0.035 units.
    if (!useRootMotion) self.SetPosition(self.position() + self.forward() * forwardAmount * 3.5f * dt);
    // The 0.1 is a damping time that smooths sudden changes in the input before they reach the
    // blend.
    animator_->SetFloat(forwardFloat, forwardAmount, 0.1f, dt);
    animator_->SetFloat(turnFloat, turnAmount, 0.1f, dt);
    // The multiplier applies while walking on the ground; standing and falling return to normal
    // playback.
    animator_->SetSpeed(onGround && engine::SqrMagnitude(moveInput) > 0 ? animSpeedMultiplier : 1.0f);
  }
  if (rigid_) rigid_->SetVelocity(velocity);
}

void RemoteAIController::OnAnimatorMove() {
  if (!rigid_ || !animator_) InitComponents();
  if (!rigid_ || !animator_) return;
  rigid_->SetRotation(animator_->rootRotation());
  const float dt = engine::Time::deltaTime();
  if (onGround && dt > 0) {
    // Dividing the animation's step by the frame time gives a speed: 0.03 units in 0.02 seconds is
    // 1.5 per second before the multiplier. The dt test above prevents a division by zero when
    // time stands still.
    Vector3 v = animator_->deltaPosition() * moveSpeedMultiplier / dt;
    // Keeps the vertical speed from physics, which the animation's step would otherwise overwrite.
    v.y = rigid_->velocity().y;
    rigid_->SetVelocity(v);
  }
}

void RemoteAIController::OnAnimatorIK(int) {
  if (!animator_) InitComponents();
  if (!animator_) return;
  animator_->SetLookAtWeight(1.0f, 0.2f, 2.5f);
  // A look target overrides the point stored by Move, which writes the same field again on its
  // next call.
  if (lookTarget) currentLookPos = lookTarget->position();
  animator_->SetLookAtPosition(currentLookPos);
}
