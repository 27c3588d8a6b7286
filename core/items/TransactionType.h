#pragma once

// What a store button does.
enum class TransactionType {
  BUY_WITH_CASH = 0,
  BUY_WITH_GOLD = 1,
  BUY_WITH_GOLD_X5 = 2,
  BUY_WITH_GOLD_X10 = 3,
  BUY_AMMO = 4,
  UPGRADE = 5,
  COMPLETE_UPGRADE_GOLD = 6,
  EQUIP = 7,
  INFINITE_BUY = 8,
};
