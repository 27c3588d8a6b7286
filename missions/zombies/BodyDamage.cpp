/*
 * Passes hits on one body collider to the zombie in Parent, which does the actual damage handling.
 * Weapon hits and explosions take separate overloads, and both are dropped once the zombie is dead
 * or gone. Contact with the world layer plays a fall sound at this part's position.
 */
#include "missions/zombies/BodyDamage.h"

#include "core/SoundManagerWrapper.h"
#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/TagManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "missions/zombies/AIZombie.h"

const engine::MessageTable* BodyDamage::Messages() const {
  // Built on the first call and then shared by all instances. The name must match the string
  // PlayFallSound gives to Invoke.
  static const auto table = engine::MessageTable::Of<BodyDamage>({{"ResetPlayed", &BodyDamage::ResetPlayed}});
  return &table;
}

void BodyDamage::Start() {
  // An object keeps its present tag when the project does not define this one.
  if (engine::TagManager::Exists(Tags::FLESH)) gameObject().SetTag(Tags::FLESH);
}

void BodyDamage::ApplyDamage(float damage, const engine::Vector3& direction, const engine::Vector3& attackerPos,
                             const engine::RaycastHit& hit) {
  if (!Parent || Parent->IsDead) return;
  Parent->ApplyDamage(damage, direction, attackerPos, hit);
}

void BodyDamage::ApplyDamage(float damage, const engine::Vector3& direction, const engine::Vector3& attackerPos,
                             bool canExplode) {
  if (!Parent || Parent->IsDead) return;
  Parent->ApplyDamage(damage, direction, attackerPos, canExplode);
}

bool BodyDamage::IsLiveTarget() const { return Parent && !Parent->IsDead; }

// Without a parent the id is an empty string, so callers can ask before checking the target.
std::string BodyDamage::TargetId() const { return Parent ? Parent->ID : std::string(); }

void BodyDamage::ApplyWeaponHit(const WeaponHit& hit) {
  // Passing the ray hit selects the weapon overload, which brings its check for a dead zombie with
  // it.
  ApplyDamage(static_cast<float>(hit.damage), hit.direction, hit.attackerPos, hit.hit);
}

void BodyDamage::PlayFallSound(const engine::Collision& collision) {
  if (!collision.collider || collision.collider->gameObject().layer() != engine::LayerMask::NameToLayer("World Collision"))
    return;
  alreadyPlayed = true;
  SoundManagerWrapper::PlaySoundAtVector(SoundManagerWrapper::BODYFALL, transform().position(), 1.0f);
  Invoke("ResetPlayed", 5.0f);
}
