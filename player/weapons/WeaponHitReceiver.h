#pragma once

#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <string>
#include <string_view>

// One weapon hit as its receiver gets it.
struct WeaponHit {
  int damage = 0;
  engine::Vector3 direction{0.0f};    // the shot's direction
  engine::Vector3 attackerPos{0.0f};  // where the shot came from (the camera)
  engine::RaycastHit hit;
  std::string attackerId;             // the local room-service user id
};

// What a shot can hurt besides the world: zombie and player body parts, explosive objects and
// hanging objects. The classes above the player in the build (zombies, avatars, explosives)
// implement it next to their components, so the weapon finds them on the hit collider's object
// without knowing their classes.
class WeaponHitReceiver {
 public:
  enum class Kind { ZombiePart, PlayerPart, ExplodingObject, FallingObject };

  virtual ~WeaponHitReceiver() = default;

  virtual Kind WeaponHitKind() const = 0;
  // A zombie or player that is still alive; an explosive that has not gone off.
  virtual bool IsLiveTarget() const = 0;
  // The zombie's id (for the master's damage message) or the player's name.
  virtual std::string TargetId() const { return {}; }
  // Players only.
  virtual int TargetTeam() const { return 0; }
  virtual bool TargetReady() const { return true; }
  virtual bool IsHeadshot(std::string_view /*colliderName*/) const { return false; }
  // Applies a hit on this peer: a solo zombie's part, an explosive, a hanging object.
  virtual void ApplyWeaponHit(const WeaponHit& hit) = 0;
};
