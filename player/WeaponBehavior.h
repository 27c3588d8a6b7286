#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class ParticleSystem;
}

// One weapon of the local player: its combat values, set from the inventory record when the
// loadout is loaded, and its ammunition. Firing, hits and reloading act on these values.
class WeaponBehavior : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> muzzleSmokeParticles;
  engine::Ref<engine::ParticleSystem> barrelSmokeParticles;
  engine::Ref<engine::GameObject> playerObj;
  engine::Ref<engine::GameObject> weaponObj;
  std::string weaponDropObj;  // template of the dropped pickup; empty for none
  float force = 0.0f;

  int Damage = 10;
  float range = 100.0f;
  float fireRate = 0.1f;         // seconds between shots
  float reloadTime = 2.0f;
  float reloadAnimSpeed = 1.0f;
  float meleeSwingDelay = 0.0f;  // above 0 for melee weapons
  int maxAmmo = 300;
  int ammo = 0;                  // spare rounds
  int bulletsPerClip = 30;
  int bulletsLeft = 0;           // rounds in the magazine
  int bulletsToReload = 30;
  int AmmoBuyAmount = 0;
  int AmmoBuyPrice = 0;
  bool canZoom = true;
  bool showAimingCrosshair = true;
  float reloadLastStartTime = 0.0f;
  float reloadLastTime = 0.0f;
  int weaponNumber = 0;
  bool haveWeapon = true;
  bool droppable = true;
  bool addsToTotalWeaps = true;
  bool wasInit = false;

  // A full magazine.
  void Init();
  // Spare ammunition += amount, with no ceiling.
  void AddAmmo(int amount);
};
