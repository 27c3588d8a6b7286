/*
 * Derives walking animation from how far the object has moved since the previous update, since no
 * velocity is received. Init gathers parameter hashes and component references, Start sets the
 * first reference position, and Update turns each displacement into damped Speed and Direction
 * values. The other methods set layer weights or move the object directly.
 */
#include "multiplayer/player/RemoteCharacterController.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "multiplayer/player/PlayerTransformSync.h"
#include "multiplayer/player/RemotePlayer.h"

#include <cmath>

void RemoteCharacterController::Awake() { Init(); }

void RemoteCharacterController::Start() {
  Init();
  // Without this, the first displacement would be measured from the field's initial value instead
  // of the starting place.
  lastPosition = transform().position();
}

// Can be called repeatedly: references already set are kept and only empty ones are looked up, so
// later calls can find components that were missing before.
void RemoteCharacterController::Init() {
  STATE_RELOAD_PISTOL = engine::Animator::StringToHash("Combat.Reload_Pistol");
  STATE_RELOAD_RIFLE = engine::Animator::StringToHash("Combat.Reload_Rifle");
  STATE_EQUIP_RIFLE = engine::Animator::StringToHash("Combat.EquipRifle");
  STATE_EQUIP_PISTOL = engine::Animator::StringToHash("Combat.EquipPistol");
  STATE_MELEE = engine::Animator::StringToHash("Combat.Melee");
  STATE_GRENADE = engine::Animator::StringToHash("Combat.GrenadeThrow");
  PARAM_GRENADE = engine::Animator::StringToHash("GrenadeThrow");
  PARAM_MELEE = engine::Animator::StringToHash("MeleeAttack");
  PARAM_STANCE = engine::Animator::StringToHash("Stance");
  PARAM_RELOAD_EQUIP = engine::Animator::StringToHash("ReloadEquipAnim");
  PARAM_SPEED = engine::Animator::StringToHash("Speed");
  PARAM_DIRECTION = engine::Animator::StringToHash("Direction");
  if (!controller) controller = GetComponent<engine::CapsuleCollider>();
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!ParentPlayer)
    if (engine::Transform* parent = transform().parent()) ParentPlayer = parent->gameObject().GetComponent<RemotePlayer>();
  if (!transformView)
    if (engine::Transform* parent = transform().parent())
      transformView = parent->gameObject().GetComponent<PlayerTransformSync>();
}

engine::Vector2 RemoteCharacterController::Locomotion(const engine::Vector3& movement, const engine::Vector3& forward,
                                                      const engine::Vector3& right) {
  // Only the direction of the displacement counts, so frame length and walking pace do not change
  // the result.
  const engine::Vector3 d = engine::Normalized(movement);
  const float f = engine::Dot(d, forward);
  const float r = engine::Dot(d, right);
  float speed = f, direction = r;
  // Movement mainly along the forward axis drops its sideways part: a 45 degree diagonal has f and
  // r near 0.71 and yields speed 1, direction 0.
  if (std::abs(f) > 0.5f) {
    speed = 1.0f;
    direction = 0.0f;
  }
  // A pure step to the right has f = 0 and r = 1, and yields speed 1, direction 1.
  if (std::abs(direction) > 0.7f) speed = 1.0f;
  // Small leftovers become exactly zero, for example 0.08, so slight drift does not feed the
  // blend.
  if (std::abs(speed) <= 0.1f) speed = 0.0f;
  if (std::abs(direction) <= 0.1f) direction = 0.0f;
  return {speed, direction};
}

void RemoteCharacterController::Update() {
  const RemotePlayer* player = ParentPlayer.Get();
  // Leaving here keeps the old lastPosition, so the first update after a pause covers the whole
  // move made meanwhile; normalizing keeps that from raising the speed.
  if (!player || !player->IsReady || player->IsDead) return;
  if (!animator) Init();
  const engine::Vector3 position = transform().position();
  const engine::Vector2 target = Locomotion(position - lastPosition, transform().forward(), transform().right());
  if (engine::Animator* anim = animator.Get()) {
    const float dt = engine::Time::deltaTime();
    // Damping eases the parameter toward its target over several frames, hiding jumps between the
    // stepped values.
    anim->SetFloat(PARAM_SPEED, target.x, DAMP_TIME, dt);
    anim->SetFloat(PARAM_DIRECTION, target.y, DAMP_TIME, dt);
  }
  animatorSpeed = target.x;
  // Stored even when there is no animator, so the next displacement still spans one update.
  lastPosition = position;
}

void RemoteCharacterController::SetLayerActive(int layerIndex, bool active) {
  if (!animator) Init();
  // Weight 1 lets the layer take full effect and 0 mutes it; without an animator the call does
  // nothing.
  if (engine::Animator* anim = animator.Get()) anim->SetLayerWeight(layerIndex, active ? 1.0f : 0.0f);
}

void RemoteCharacterController::ResetMovement() {
  currentMovement = engine::Vector3(0.0f);
  currentTurnSpeed = 0.0f;
}

void RemoteCharacterController::SyncMovement() {
  // The transform sync carries the object itself; there is no separate velocity to hand over.
  if (!transformView) Init();
}

void RemoteCharacterController::Move() {
  // currentMovement is in units per second, so after ResetMovement this leaves the position
  // unchanged.
  transform().SetPosition(transform().position() + currentMovement * engine::Time::deltaTime());
}

void RemoteCharacterController::ApplyGravity() {
  transform().SetPosition(transform().position() + transform().up() * (-9.81f * engine::Time::deltaTime()));
}
