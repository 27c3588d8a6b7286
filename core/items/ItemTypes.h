#pragma once

// Teaches the typed-JSON serialiser the item records: "BaseItem", "WeaponInfo", "PickupInfo",
// "CustomizationInfo", "VirtualItem" and "QuickBarItem" (each ", Ashfang"), with every field
// under its own name.
// Safe to call from any thread, any number of times; everything that reads or writes item lists
// calls it first.
class ItemTypes {
 public:
  ItemTypes() = delete;
  static void Register();
};
