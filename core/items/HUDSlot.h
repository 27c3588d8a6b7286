#pragma once

// Where an item is equipped. ITEM_PRIMARY and ITEM_SECONDARY are the quick bar's two item
// buttons.
enum class HUDSlot {
  NOT_EQUIPPED = 0,
  ITEM_PRIMARY = 1,
  ITEM_SECONDARY = 2,
  WEAPON_FIRST = 3,
  WEAPON_SECOND = 4,
  MELEE_FIRST = 5,
  BOOST_FIRST = 6,
  BOOST_SECOND = 7,
  BOOST_THIRD = 8,
  BOOST_VIP = 9,
  CUSTOMIZATION_HEAD = 10,
  CUSTOMIZATION_FACE = 11,
};
