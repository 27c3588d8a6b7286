#pragma once

#include "core/items/CoinType.h"

// The purchase notices every scene reaches.
class UIIAPManager {
 public:
  UIIAPManager() = delete;

  // "UI_NOT_ENOUGH": the missing amount in the currency's colour and the currency's word in lower
  // case ("UI_GOLD" for gold, "UI_CASH" otherwise).
  static void ShowNotEnoughPopup(CoinType coin, int missing);
};
