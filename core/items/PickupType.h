/*
 * Names the kinds of pickup; PickupInfo saves the value as its Type, so existing numbers should
 * keep their meaning.
 */
#pragma once

// The kind of a pickup item.
enum class PickupType {
  AMMO = 0,
  HEALTH = 1,
  CASH = 2,
  GOLD = 3,
  MINE = 4,
  GRENADE = 5,
  BULLET_TIME = 6,
  INFINITE_AMMO = 7,
  NO_RELOAD = 8,
  ENERGY_DRINK = 9,
  REVIVE = 10,
  AIRSTRIKE = 11,
  DOUBLE_MONEY_XP = 12,
  FASTER_RELOAD_30 = 13,
  MORE_DAMAGE_20 = 14,
  FASTER_FIRE_RATE_30 = 15,
  HEALTH_BOOST = 16,
  FASTER_RUN = 17,
  FASTER_WALK = 18,
  ARMOR = 19,
};
