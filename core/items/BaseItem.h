#pragma once

#include "core/items/HUDSlot.h"

#include <memory>
#include <string>
#include <vector>

// Everything the player can own. Records are plain data: a fresh one has every field zero,
// false or empty, and the typed-JSON reader fills what a text holds. The kinds are WeaponInfo,
// PickupInfo and CustomizationInfo; a record found in a stored list is always a private copy.
class BaseItem {
 public:
  BaseItem() = default;
  virtual ~BaseItem() = default;
  BaseItem(const BaseItem&) = default;
  BaseItem& operator=(const BaseItem&) = default;
  BaseItem(BaseItem&&) = default;
  BaseItem& operator=(BaseItem&&) = default;

  std::string ID;  // compared exactly wherever items are looked up
  std::string Icon;
  std::string Name;
  std::string Description;
  bool IsLocked = false;
  bool IsEquipped = false;
  bool IsRecentlyUnlocked = false;
  HUDSlot EquipSlot = HUDSlot::NOT_EQUIPPED;
  int SpriteSizeX = 0;
  int SpriteSizeY = 0;
};

using ItemPtr = std::shared_ptr<BaseItem>;
using ItemList = std::vector<ItemPtr>;
