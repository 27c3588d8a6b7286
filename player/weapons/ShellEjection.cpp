/*
 * Carries one spent casing through its short life: Launch places and spins it, Update draws the
 * visible copy after the physical one each frame, and FixedUpdate lets go of the gun and later
 * removes both. Launch has to run first, because it sets the start and removal times that the
 * fixed step compares with. parentState and soundState are one-way latches, so the release and the
 * contact sound happen once per casing.
 */
#include "player/weapons/ShellEjection.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void ShellEjection::Launch(float weaponRotateUp, float weaponRotateSide, int weaponShellDuration) {
  // Scales the spin to the physics step: at 0.02 s the divisor is 2, so a weapon value of 10
  // becomes 5.
  const float step = engine::Time::fixedDeltaTime() * 100.0f;
  shellRotateUp = weaponRotateUp / step;
  shellRotateSide = weaponRotateSide / step;
  shellDuration = weaponShellDuration;
  startTime = engine::Time::time();
  shellRemovalTime = startTime + static_cast<float>(shellDuration);
  if (!rigid) rigid = gameObject().GetComponent<engine::Rigidbody>();
  if (gunObj) {
    transform().SetParent(&gunObj->transform());
    if (lerpShell) lerpShell->transform().SetParent(&gunObj->transform());
  }
  if (rigid) rigid->SetMaxAngularVelocity(100.0f);
  if (engine::Random::value() < 0.5f) shellRotateUp = -shellRotateUp;
  if (lerpShell) lerpShell->transform().SetPositionAndRotation(transform().position(), transform().rotation());
  tempPos = transform().position();
  tempRot = engine::EulerAngles(transform().rotation());
  rotateAmt = 0.1f;
  if (rigid) {
    rigid->AddRelativeTorque(engine::Vector3(0, engine::Random::Range(0.175f, rotateAmt) * shellRotateSide, 0));
    rigid->AddRelativeTorque(engine::Vector3(engine::Random::Range(0.4f, rotateAmt * 6.0f) * shellRotateUp, 0, 0));
  }
}

void ShellEjection::Despawn() {
  // After Detach the visible copy has no parent, so it must be destroyed on its own.
  if (lerpShell) engine::Destroy(lerpShell.Get());
  engine::Destroy(&gameObject());
}

void ShellEjection::Detach() {
  transform().SetParent(nullptr);
  if (lerpShell) lerpShell->transform().SetParent(nullptr);
}

void ShellEjection::Update() {
  if (!lerpShell) return;
  // At 60 frames per second 64 / 60 is clamped to 1 and the copy sits on the body; at 128 it
  // closes half the gap each frame.
  const float t = engine::Mathf::Clamp01(64.0f * engine::Time::deltaTime());
  tempPos = engine::Lerp(tempPos, transform().position(), t);
  const engine::Vector3 target = engine::EulerAngles(transform().rotation());
  for (int i = 0; i < 3; ++i) tempRot[i] = engine::Mathf::LerpAngle(tempRot[i], target[i], t);
  lerpShell->transform().SetPositionAndRotation(tempPos, engine::Euler(tempRot));
}

void ShellEjection::FixedUpdate() {
  const float now = engine::Time::time();
  if (now > shellRemovalTime) {
    Despawn();
    return;
  }
  if (underPlayerRoot) {
    if (parentState && (now - startTime > 0.35f || weaponsSwitching || playerSprinting || playerProneMoving)) {
      Detach();
      if (!playerSprinting && !playerCanRun && rigid && playerBody) {
        // Only the horizontal velocity is handed on, so a jump or fall does not carry over to the
        // casing.
        const engine::Vector3 v = playerBody->velocity();
        rigid->AddForce({v.x, 0.0f, v.z}, engine::ForceMode::VelocityChange);
      }
      parentState = false;
    }
  } else if (now - startTime > 0.5f && parentState) {
    Detach();
    // Once: a casing that kept taking the player's velocity every step would speed up without end.
    if (rigid && playerBody) rigid->AddForce(playerBody->velocity(), engine::ForceMode::VelocityChange);
    parentState = false;
  }
}

void ShellEjection::OnCollisionEnter(const engine::Collision& collision) {
  if (soundState && !shellSounds.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(shellSounds.size()));
    engine::AudioManager::PlaySoundAtPosition(shellSounds[static_cast<std::size_t>(pick)], transform().position(), 0.75f);
    soundState = false;
  }
  if (collision.collider && collision.collider->gameObject().layer() == RemovalLayer) Despawn();
}
