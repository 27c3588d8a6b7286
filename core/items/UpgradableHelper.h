#pragma once

#include "core/items/CoinType.h"
#include "engine/TimeSpan.h"

class IUpgradable;

// The upgrade rules shared by every upgradable kind.
class UpgradableHelper {
 public:
  UpgradableHelper() = delete;

  // CASH: UpgradePrice x (rank + 1). Any other coin: UpgradePrice / 1000 clamped to 50..150,
  // whatever the rank (also the gold price of finishing a running upgrade at once).
  static int GetUpgradePrice(CoinType coin, const IUpgradable& item, int rank);
  // rank x 12 + 12 hours.
  static engine::TimeSpan GetNextUpgradeSpan(const IUpgradable& item, int rank);
  // CurrentUpgradeRank + 1, or 2 at rank 0 and below.
  static int GetFactor(const IUpgradable& item);

  // value x multiplier, rank times in a row (unchanged at rank 0 and below).
  static double Grow(double value, double multiplier, int rank);
  // Toward zero; values beyond the int range (or NaN) are held at its ends (0 for NaN).
  static int TruncateToInt(double value);
  // a x b held at the int range instead of overflowing.
  static int SaturatingMultiply(int a, int b);
};
