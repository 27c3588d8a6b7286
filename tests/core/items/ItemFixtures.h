/*
 * Builds small item records for the item tests, setting just the fields those tests compare and
 * leaving the rest at their defaults.
 */
#pragma once

#include "core/items/BaseItem.h"
#include "core/items/CustomizationInfo.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"

#include <memory>
#include <string>

// Small item records for the item tests.
namespace item_fixtures {

inline std::shared_ptr<WeaponInfo> Weapon(std::string id, bool locked = true, int gold = 0) {
  auto weapon = std::make_shared<WeaponInfo>();
  weapon->ID = std::move(id);
  // The name is copied from the record, not from the parameter, because the move above has already
  // emptied that of its guaranteed value.
  weapon->Name = weapon->ID;
  weapon->IsLocked = locked;
  weapon->UnlockPriceGold = gold;
  return weapon;
}

inline std::shared_ptr<PickupInfo> Pickup(std::string id, int owned = 0, bool expirable = false) {
  auto pickup = std::make_shared<PickupInfo>();
  pickup->ID = std::move(id);
  pickup->Name = pickup->ID;
  pickup->OwnedAmount = owned;
  pickup->IsExpirable = expirable;
  return pickup;
}

inline std::shared_ptr<CustomizationInfo> Custom(std::string id, bool locked = true) {
  auto item = std::make_shared<CustomizationInfo>();
  item->ID = std::move(id);
  item->Name = item->ID;
  item->IsLocked = locked;
  return item;
}

// Gives null when the item is of another kind, so a test that doubts the kind must check before it
// dereferences.
template <class T>
std::shared_ptr<T> As(const ItemPtr& item) {
  return std::dynamic_pointer_cast<T>(item);
}

}  // namespace item_fixtures
