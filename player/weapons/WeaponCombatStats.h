#pragma once

#include <string_view>

// The combat numbers of one weapon object that its item record does not carry: spread, recoil,
// pellets, fire mode, reload kind and melee reach. Content holds one per weapon item id.
struct WeaponCombatStats {
  std::string_view id;
  float shotSpread = 0.0f;
  float kickUp = 7.0f;
  float kickSide = 2.0f;
  int projectileCount = 1;
  int bulletsToReload = 0;  // 0: the whole clip at once; else bullets per reload step
  bool semiAuto = false;
  bool fireModeSelectable = false;
  bool useRecoilIncrease = false;
  bool isPistol = false;
  bool isShotgun = false;
  bool isTwoHandedMelee = false;
  float meleeReach = 0.0f;  // melee weapons: the swing's length in metres
  float zoomFOV = 55.0f;
};
