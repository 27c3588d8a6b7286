#pragma once

#include "engine/Math.h"

#include <string>

// The local player's movement rules: plain functions over a small state record and the world
// queries they need, run by the walker component each physics step and by the match code and
// the tests directly. Positions are the body's; "now" is scaled game time.
class PlayerMovementRules {
 public:
  struct Tuning {
    float walkSpeed = 4.25f;
    float InputLerpSpeed = 6.0f;
    float diagonalStrafeAmt = 1.1f;
    float backwardSpeedPercentage = 1.35f;
    float strafeSpeedPercentage = 1.8f;
    float zoomSpeedPercentage = 0.6f;
    float crouchSpeedPercentage = 0.35f;
    float proneSpeedPercentage = 0.45f;
    float maxVelocityChange = 5.0f;
    float gravity = 15.0f;
    float slopeLimit = 50.0f;
    float fallDamageThreshold = 5.5f;
    float fallDamageMultiplier = 2.0f;
    float climbSpeed = 4.0f;
    float jumpSpeed = 3.0f;
    float antiBunnyHopFactor = 0.35f;
  };

  struct State {
    float inputX = 0, inputY = 0;
    float inputXSmoothed = 0, inputYSmoothed = 0;
    float InputXLerpSpeed = 6, InputYLerpSpeed = 6;
    float speed = 0;
    float limitStrafeSpeed = 1;
    float zoomSpeedAmt = 1, crouchSpeedAmt = 1, proneSpeedAmt = 1, speedAmtX = 1, speedAmtY = 1;
    bool zoomSpeed = false;
    bool crouched = false, prone = false;
    // The camera's rest height and the standing one: a lowered view walks at the crouch speed.
    float midPos = 0.924f, standingCamHeight = 0.924f;
    bool grounded = false, falling = false, airTimeState = true;
    bool rayTooSteep = false, capsuleTooSteep = false;
    bool climbing = false, inWater = false;
    float airTime = 0, fallStartLevel = 0, fallingDistance = 0, landStartTime = 0;
    float verticalSpeedAmt = 0;
    bool jumping = false, jumpBtn = true;
    float jumpTimer = 0;
    engine::Vector3 moveDirection{0.0f};
  };

  // What the world answers about the body's surroundings this step.
  class World {
   public:
    virtual ~World() = default;
    // The forward capsule cast: whether something is ahead within the probe distance, and
    // whether that something has a rigid body (which the player may push).
    virtual bool ForwardBlocked(bool& hitHasRigidbody) = 0;
    // The downward capsule cast; tag is the ground object's tag on a hit.
    virtual bool GroundBelow(std::string& tag) = 0;
    // The slope rays: whether the ground under the body is steeper than the limit and rises in
    // the moving direction; groundTag is the tag of what the first ray hit (empty: nothing).
    virtual bool SlopeTooSteep(const engine::Vector3& moveDirection, float slopeLimit, std::string& groundTag) = 0;
  };

  struct Body {
    engine::Vector3 position{0.0f};
    engine::Vector3 velocity{0.0f};
    engine::Quaternion rotation{1, 0, 0, 0};
    float mass = 1.0f;
    float health = 100.0f;
    float lookPitch = 0.0f;  // the look's pitch in degrees (climbing speed)
  };

  struct Step {
    bool applyVelocityChange = false;
    engine::Vector3 velocityChange{0.0f};
    bool setVerticalVelocity = false;  // climbing sets the body's vertical speed
    float verticalVelocity = 0.0f;
    engine::Vector3 extraForce{0.0f};   // added every step (extra gravity)
    bool engineGravity = true;
    bool landed = false;
    bool playLandFx = false;
    float fallDamage = 0.0f;
    bool topple = false;  // health below 1: the body may fall over and the look stops
    std::string groundTag;  // the surface under the body, for the step sounds
    std::string landTag;    // the surface landed on (landing clip)
  };

  // One physics step of dt seconds at time now with the move command (moveX, moveY).
  static Step FixedStep(State& state, const Tuning& tuning, World& world, const Body& body, float moveX,
                        float moveY, float dt, float now);

  // The pieces of a step, usable on their own.
  static void SteerInput(State& state, const Tuning& tuning, float moveX, float moveY, bool blocked,
                         bool blockerHasRigidbody, float dt, float now);
  // Tracks a fall at height y; answers the landing of this step, if any.
  static Step TrackFall(State& state, const Tuning& tuning, float y, float now);
  static void EaseSpeedFactors(State& state, const Tuning& tuning, float dt);
  static float DiagonalFactor(float inputX, float inputY, float diagonalStrafeAmt);
  // The instant velocity change that brings velocity toward the commanded move.
  static engine::Vector3 DriveVelocityChange(State& state, const Tuning& tuning, const engine::Quaternion& rotation,
                                             const engine::Vector3& velocity);
  // A jump on the jump input: grounded, not already jumping, the button released since the last
  // jump, not aiming, standing, not climbing, past the anti-bunny-hop wait after landing and not
  // on a slope too steep. Answers the upward speed to give the body, or 0 for no jump.
  static float TryJump(State& state, const Tuning& tuning, bool jumpHeld, bool aiming, float now);
  // Speed of a climb with the view at that pitch.
  static float ClimbSpeed(float climbSpeed, float lookPitch);
};
