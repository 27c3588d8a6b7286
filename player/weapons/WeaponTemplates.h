#pragma once

#include <string>
#include <string_view>

// The names of the templates that build a weapon of the player's hands. A weapon id read from
// the save or the inventory is created only when it names one of these: any other registered
// template (a player, a zombie, a pickup) is no weapon, whatever the id says.
class WeaponTemplates {
 public:
  static void Register(std::string name);
  static bool Contains(std::string_view name);
};
