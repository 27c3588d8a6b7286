/*
 * Advances the movement record by one physics step and returns what should be done to the body,
 * without touching the body itself. FixedStep steers the input, tracks the fall and eases the
 * speed factors, then asks the world about ground and slope and builds the velocity change. Fall
 * tracking therefore works with the grounded flag left by the step before. TryJump is a separate
 * call on the same state and relies on the ground flag and landing time kept here.
 */
#include "player/body/PlayerMovementRules.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;
namespace Mathf = engine::Mathf;

void PlayerMovementRules::SteerInput(State& s, const Tuning& t, float moveX, float moveY, bool blocked,
                                     bool blockerHasRigidbody, float dt, float now) {
  if (blocked && !s.climbing) {
    // Walls stop forward input at once; a loose body may be pushed.
    if ((!blockerHasRigidbody && s.grounded) || now - s.airTime < 0.5f) {
      // Backward input passes, so the player can step away from a wall. Because airTime is the
      // moment the ground was lost, the first 0.5 s in the air block forward input even against a
      // loose body.
      s.inputY = moveY < 0 ? moveY : 0.0f;
      s.InputYLerpSpeed = 128.0f;
    } else {
      s.inputY = moveY;
    }
  } else {
    s.inputY = moveY;
    s.InputYLerpSpeed = t.InputLerpSpeed;
  }
  s.InputXLerpSpeed = t.InputLerpSpeed;
  s.inputX = moveX;
  s.inputXSmoothed = Mathf::Lerp(s.inputXSmoothed, s.inputX, dt * s.InputXLerpSpeed);
  s.inputYSmoothed = Mathf::Lerp(s.inputYSmoothed, s.inputY, dt * s.InputYLerpSpeed);
}

PlayerMovementRules::Step PlayerMovementRules::TrackFall(State& s, const Tuning& t, float y, float now) {
  Step step;
  if (!s.grounded) {
    if (s.airTimeState) {
      // Stamped once when the ground is lost, so now - airTime is the time spent in the air. The
      // flag is armed again by the next grounded step.
      s.airTime = now;
      s.airTimeState = false;
    }
    s.fallingDistance = s.fallStartLevel - y;
    if (!s.falling) {
      s.falling = true;
      // The drop is measured from the height where the ground was lost, not from the top of a
      // jump.
      s.fallStartLevel = y;
    }
    return step;
  }
  s.airTimeState = true;
  if (s.falling) {
    s.fallingDistance = 0;
    s.landStartTime = now;
    const float drop = s.fallStartLevel - y;
    step.landed = true;
    if (drop > 2.0f && !s.inWater) step.playLandFx = true;
    // The whole drop is charged, not just the part above the threshold: with the default tuning a
    // drop of 6 passes 5.5 and costs 6 * 2 = 12, while a drop of 3 gives the landing effect alone.
    if (y < s.fallStartLevel - t.fallDamageThreshold && !s.inWater)
      step.fallDamage = t.fallDamageMultiplier > 0 ? drop * t.fallDamageMultiplier : 0.0f;
    s.falling = false;
  }
  return step;
}

namespace {

float Toward(float value, float target, float delta) { return Mathf::MoveTowards(value, target, delta); }

}  // namespace

void PlayerMovementRules::EaseSpeedFactors(State& s, const Tuning& t, float dt) {
  // Within the dead band the speed settles on the walk speed itself; stopping short would leave
  // the resting speed depending on the step length (4.16 instead of 4.25 at 0.02 s).
  if (std::fabs(s.speed - t.walkSpeed) > 0.1f)
    s.speed = Toward(s.speed, t.walkSpeed, 16.0f * dt);
  else
    s.speed = t.walkSpeed;
  // These factors move by dt, which is 1.0 per second, so zooming from 1 to 0.6 takes 0.4 s.
  s.zoomSpeedAmt = Toward(s.zoomSpeedAmt, s.zoomSpeed ? t.zoomSpeedPercentage : 1.0f, dt);
  const bool low = s.crouched || s.midPos < s.standingCamHeight;
  s.crouchSpeedAmt = Toward(s.crouchSpeedAmt, low ? t.crouchSpeedPercentage : 1.0f, dt);
  s.proneSpeedAmt = Toward(s.proneSpeedAmt, s.prone ? t.proneSpeedPercentage : 1.0f, dt);
  if (s.inputY >= 0)
    s.speedAmtY = Toward(s.speedAmtY, 1.0f, dt);
  else if (s.speedAmtY > t.backwardSpeedPercentage)
    s.speedAmtY = Toward(s.speedAmtY, t.backwardSpeedPercentage, dt);
  const bool pureStrafe = s.inputX != 0 && s.inputY == 0;
  if (!pureStrafe)
    s.speedAmtX = Toward(s.speedAmtX, 1.0f, dt);
  else if (s.speedAmtX > t.strafeSpeedPercentage)
    s.speedAmtX = Toward(s.speedAmtX, t.strafeSpeedPercentage, dt);
}

float PlayerMovementRules::DiagonalFactor(float inputX, float inputY, float diagonalStrafeAmt) {
  // Both axes must pass 0.5: input (1, 1) gets the diagonal factor, while (1, 0.4) keeps 1.
  return (std::fabs(inputX) > 0.5f && std::fabs(inputY) > 0.5f) ? diagonalStrafeAmt : 1.0f;
}

Vector3 PlayerMovementRules::DriveVelocityChange(State& s, const Tuning& t, const engine::Quaternion& rotation,
                                                 const Vector3& velocity) {
  const Vector3 local{s.inputXSmoothed * s.limitStrafeSpeed, 0.0f, s.inputYSmoothed * s.limitStrafeSpeed};
  // The input is turned from the body's frame into the world's. The factors multiply, so crouching
  // while zoomed settles at 0.35 * 0.6 = 0.21 of the speed.
  s.moveDirection = engine::Rotate(rotation, local) *
                    (s.speed * s.speedAmtX * s.speedAmtY * s.crouchSpeedAmt * s.proneSpeedAmt * s.zoomSpeedAmt);
  Vector3 change = s.moveDirection - velocity;
  // Each axis is limited on its own. Reversing from 4.25 to -4.25 needs -8.5, so one step applies
  // -5 and the next the remaining -3.5.
  change.x = std::clamp(change.x, -t.maxVelocityChange, t.maxVelocityChange);
  change.z = std::clamp(change.z, -t.maxVelocityChange, t.maxVelocityChange);
  // The vertical part is dropped so that the drive does not cancel falling or jumping speed.
  change.y = 0.0f;
  return change;
}

float PlayerMovementRules::TryJump(State& s, const Tuning& t, bool jumpHeld, bool aiming, float now) {
  // Just after take-off the ground probe may still report a hit; the 0.05 s wait keeps that from
  // ending the jump at once.
  if (s.jumping && s.grounded && now - s.jumpTimer > 0.05f) s.jumping = false;
  if (!jumpHeld) {
    // The release has to be seen on the ground and after the landing wait, so holding the button
    // through a landing does not start another jump.
    if (s.grounded && !s.jumping && now - s.landStartTime > t.antiBunnyHopFactor) s.jumpBtn = true;
    return 0.0f;
  }
  const bool steep = s.capsuleTooSteep && s.rayTooSteep && !s.inWater;
  if (!s.grounded || s.jumping || !s.jumpBtn || aiming || s.crouched || s.prone || s.climbing || steep ||
      now - s.landStartTime <= t.antiBunnyHopFactor)
    return 0.0f;
  s.jumping = true;
  s.jumpBtn = false;
  s.jumpTimer = now;
  // This is v = sqrt(2gh) with jumpSpeed in the place of the height: sqrt(2 * 3 * 15) is about
  // 9.49.
  return std::sqrt(2.0f * t.jumpSpeed * t.gravity);
}

float PlayerMovementRules::ClimbSpeed(float climbSpeed, float lookPitch) {
  // With a climb speed of 4, a level view still climbs at 1, a pitch of 24 gives 3, a pitch of -48
  // gives -3, and from 36 upward the clamp holds it at 4.
  return std::clamp(climbSpeed * (lookPitch / 48.0f) + 1.0f, -climbSpeed, climbSpeed);
}

PlayerMovementRules::Step PlayerMovementRules::FixedStep(State& s, const Tuning& t, World& world, const Body& body,
                                                         float moveX, float moveY, float dt, float now) {
  if (body.health > 1.0f) {
    bool blockerHasRigidbody = false;
    const bool blocked = world.ForwardBlocked(blockerHasRigidbody);
    SteerInput(s, t, moveX, moveY, blocked, blockerHasRigidbody, dt, now);
  }
  Step step = TrackFall(s, t, body.position.y, now);
  EaseSpeedFactors(s, t, dt);

  std::string groundTag;
  const bool ground = world.GroundBelow(groundTag);
  // Ladders and water count as ground, so reaching either ends a running fall on the next step.
  // The bare probe result stays in ground for the ladder test further down.
  s.grounded = ground || s.climbing || s.inWater;
  step.landTag = groundTag;
  // moveDirection still holds an earlier step's move here, as DriveVelocityChange sets the new one
  // further down.
  s.rayTooSteep = world.SlopeTooSteep(s.moveDirection, t.slopeLimit, step.groundTag) && !s.inWater;
  s.limitStrafeSpeed = DiagonalFactor(s.inputX, s.inputY, t.diagonalStrafeAmt);

  const bool climbingUp = s.climbing && moveY > 0.1f;
  if (s.climbing) {
    s.verticalSpeedAmt = climbingUp ? ClimbSpeed(t.climbSpeed, body.lookPitch) : 0.0f;
    step.setVerticalVelocity = true;
    step.verticalVelocity = s.verticalSpeedAmt;
  }

  // The player keeps control for 0.3 s after leaving the ground; later in the air the horizontal
  // velocity gets no more changes from here.
  const bool drives = s.grounded || s.climbing || now - s.airTime < 0.3f;
  if (body.health < 1.0f) {
    step.topple = true;
  } else if (drives && body.health > 1.0f) {
    // Both slope flags must agree before the drive gives way to a downward push. These functions
    // read capsuleTooSteep but do not set it, so the caller has to keep it current.
    if (s.capsuleTooSteep && s.rayTooSteep && !s.climbing && !s.inWater) {
      step.applyVelocityChange = true;
      step.velocityChange = Vector3(0.0f, -2.0f, 0.0f);
    } else {
      step.applyVelocityChange = true;
      step.velocityChange = DriveVelocityChange(s, t, body.rotation, body.velocity);
    }
  }
  // Catching a ladder out of a fall counts as a landing, so this pull applies for 0.3 s after it.
  // It is subtracted from the change built above to keep the sideways drive.
  if (s.climbing && !ground && now - s.landStartTime < 0.3f) {
    step.applyVelocityChange = true;
    step.velocityChange.y -= 6.0f;
  }

  if (!s.climbing && !s.inWater) {
    // Multiplying by mass gives the same acceleration for a body of any weight. On a ladder or in
    // water both this force and the engine's gravity are off.
    step.extraForce = Vector3(0.0f, -t.gravity * body.mass, 0.0f);
    step.engineGravity = true;
  } else {
    step.engineGravity = false;
  }
  return step;
}
