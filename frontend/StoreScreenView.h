#pragma once

// The views of the store screens as the menu asks for them; the store maps them to its own.
enum class StoreScreenView { WEAPONS = 0, MELEE = 1, ITEMS = 2, BOOSTS = 3, CUSTOMIZATION = 4, VIP = 5 };

// Which of the menu's two store screens a request is about.
enum class StoreScreen { MAIN = 0, EQUIP = 1 };
