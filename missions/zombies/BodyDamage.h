#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "player/weapons/WeaponHitReceiver.h"

namespace engine {
struct RaycastHit;
struct Collision;
}  // namespace engine
class AIZombie;

// The receiver on every ragdoll collider: forwards hits to its zombie.
class BodyDamage : public engine::Component, public WeaponHitReceiver {
 public:
  engine::Ref<AIZombie> Parent;
  engine::Ref<engine::Component> PlayerParent;
  bool alreadyPlayed = false;

  // A weapon hit on this collider.
  void ApplyDamage(float damage, const engine::Vector3& direction, const engine::Vector3& attackerPos,
                   const engine::RaycastHit& hit);
  // An explosion reaching this collider.
  void ApplyDamage(float damage, const engine::Vector3& direction, const engine::Vector3& attackerPos, bool canExplode);
  void PlayFallSound(const engine::Collision& collision);
  void ResetPlayed() { alreadyPlayed = false; }

  // WeaponHitReceiver
  Kind WeaponHitKind() const override { return Kind::ZombiePart; }
  bool IsLiveTarget() const override;
  std::string TargetId() const override;
  void ApplyWeaponHit(const WeaponHit& hit) override;

  void Start() override;
  const engine::MessageTable* Messages() const override;
};
