#pragma once

#include "player/weapons/WeaponCombatStats.h"

#include <span>
#include <string_view>

// The combat numbers of every weapon object, by weapon item id, and of the empty hand.
std::span<const WeaponCombatStats> WeaponCombatTuning();
// The numbers of one weapon item id, or nullptr.
const WeaponCombatStats* FindWeaponCombatTuning(std::string_view id);
