#pragma once

#include <string>
#include <utility>

enum class QuickBarButtonType { WEAPON_FIRST = 0, WEAPON_SECOND = 1, PICKUP_FIRST = 2, PICKUP_SECOND = 3 };

// The saved record of one quick-bar slot (save key "quick_bar"). The fight's quick bar itself is
// built from the inventory's equipped slots.
struct QuickBarItem {
  QuickBarButtonType Type = QuickBarButtonType::WEAPON_FIRST;
  bool Locked = false;
  std::string InventoryID;

  QuickBarItem() = default;
  QuickBarItem(QuickBarButtonType type, bool locked, std::string inventoryID)
      : Type(type), Locked(locked), InventoryID(std::move(inventoryID)) {}
};
