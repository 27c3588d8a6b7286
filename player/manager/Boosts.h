#pragma once

#include "core/items/PickupType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class PickupInfo;
class UserInfo;
class WeaponBehavior;

// Whether a timed boost is active on the game clock, and the boosts' effects on weapons. The
// list of the profile's active expirables is loaded on first use and kept until Refresh.
class Boosts {
 public:
  struct BoostItem {
    PickupType BoostType = PickupType::AMMO;
    bool IsActive = false;
    BoostItem(PickupType type, bool isActive) : BoostType(type), IsActive(isActive) {}
    void SetActive(bool value) { IsActive = value; }
  };

  explicit Boosts(std::shared_ptr<const UserInfo> profile);

  std::optional<std::vector<std::shared_ptr<PickupInfo>>> active;

  bool CheckIsActive(int boostType);
  void Refresh();
  static int GetIncreasedDamage(int type, int dmg);
  static float GetIncreasedFireRate(int type, float frate);
  static void SetIncreasedReload(int type, WeaponBehavior& weapon);

 private:
  std::shared_ptr<const UserInfo> profile_;
  // The inventory's revision at the last load that found nothing: a retry reads the list again
  // only once the inventory has changed (the weapons ask every frame).
  std::optional<std::uint64_t> emptyAt_;
};
