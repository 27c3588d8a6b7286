#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
struct RaycastHit;
struct Collision;
}  // namespace engine
class AIZombie;

// The receiver on every ragdoll collider: forwards hits to its zombie.
class BodyDamage : public engine::Component {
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

  void Start() override;
  const engine::MessageTable* Messages() const override;
};
