#pragma once

#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

// Where a weapon's model sits in a remote avatar's hand: which object of the first-person weapon
// template is the gun, which hand holds it, and the gun's and muzzle effect's local placement.
class RemoteWeaponInfo {
 public:
  std::string WeaponID;
  std::string GunTransformName;
  std::string RemoveObject;  // named by some rows, not used
  engine::Vector3 WeaponPosition{0.0f};
  engine::Vector3 WeaponRotation{0.0f};  // Euler degrees
  engine::Vector3 MuzzlePosition{0.0f};
  engine::Vector3 MuzzleRotation{0.0f};  // Euler degrees
  float Scale = 0.0f;
  bool IsRightHand = false;

  // Kept with the table, not used.
  static const engine::Vector3 MuzzlePos;
  static const engine::Vector3 MuzzleRot;

  // Every weapon a remote avatar can hold, built once.
  static const std::vector<RemoteWeaponInfo>& RemoteWeaponInfoList();
  // The row of that weapon id, compared lower-cased and trimmed; nullptr when none.
  static const RemoteWeaponInfo* Find(std::string_view weaponId);
};
