#pragma once

#include "engine/Math.h"
#include "engine/pool/PrefabPoolSettings.h"

#include <string_view>

namespace engine {
class GameObject;
}

// Pooled instances of object templates out of the named pools, and the pool and template names
// the game spawns. A pool name that names no pool spawns nothing (the lookup warns).
class SpawnPoolWrapper {
 public:
  SpawnPoolWrapper() = delete;

  static constexpr std::string_view PARTICLES = "Particles";
  static constexpr std::string_view PICKUPS = "Pickups";
  static constexpr std::string_view ENEMIES = "Enemies";
  static constexpr std::string_view ZOMBIES = "Zombies";

  static constexpr std::string_view PREFAB_BLOOD_EXPLOSION_NEW = "BloodFX_impact_col_mobile";
  static constexpr std::string_view PREFAB_EXPLOSION = "MobileExplosion3D_6";
  static constexpr std::string_view PREFAB_CASH = "Cash_Pickup_New";
  static constexpr std::string_view PARTICLE_MUZZLE = "particleMuzzleNew";
  // Reserved template names.
  static constexpr std::string_view PREFAB_BLOOD_EXPLOSION = "Impact_Gore_Alt";
  static constexpr std::string_view PREFAB_BLOOD_MYST = "Blood_Myst";
  static constexpr std::string_view PREFAB_BLOOD_NEW = "BloodFX_impact_col_blood";
  static constexpr std::string_view PREFAB_MINE = "MineNew";
  static constexpr std::string_view PREFAB_GRENADE = "Grenade";
  static constexpr std::string_view PREFAB_EXPLODING_BARRELL = "ExplodingBarrelNew";
  static constexpr std::string_view PREFAB_AMMO = "AmmoPickup";
  static constexpr std::string_view PREFAB_HEALTH = "Pickup_Health";
  static constexpr std::string_view UI_EXPLODE = "ExplodeUI";

  // At the position with no rotation.
  static void Spawn(std::string_view pool, std::string_view name, const engine::Vector3& position);
  static engine::GameObject* Spawn(std::string_view pool, std::string_view name, const engine::Vector3& position,
                                   const engine::Quaternion& rotation);
  // Plays the instance's effects; it returns to its pool once they have stopped.
  static engine::GameObject* SpawnParticle(std::string_view pool, std::string_view name,
                                           const engine::Vector3& position);
  static void Despawn(std::string_view pool, engine::GameObject& instance);

  // Adds an entry for the template with SetDefaultSettings to the named pool.
  static bool AddToPool(std::string_view pool, std::string_view templateName);
  // Preloads 4, keeps at most 4 and reuses the oldest at the limit.
  static void SetDefaultSettings(engine::PrefabPoolSettings& entry);
};
