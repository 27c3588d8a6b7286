/*
 * Holds the upgrade arithmetic as stateless functions, so that weapons and pickups get the same
 * prices, waiting times and growth. Integer results that could overflow are held at the int
 * limits.
 */
#include "core/items/UpgradableHelper.h"

#include "core/Helpers.h"
#include "core/items/IUpgradable.h"

#include <cmath>
#include <cstdint>
#include <limits>

int UpgradableHelper::GetUpgradePrice(CoinType coin, const IUpgradable& item, int rank) {
  if (coin == CoinType::CASH) {
    // Widened before adding 1, so the largest rank cannot overflow. A price of 500 at rank 2 costs
    // 1500.
    const std::int64_t factor = static_cast<std::int64_t>(rank) + 1;
    const std::int64_t price = static_cast<std::int64_t>(item.GetUpgradePrice()) * factor;
    return static_cast<int>(Helpers::Clamp<std::int64_t>(price, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
  }
  // 80000 gives 80, while 20000 gives 20 and is raised to 50.
  return Helpers::Clamp(item.GetUpgradePrice() / 1000, 50, 150);
}

engine::TimeSpan UpgradableHelper::GetNextUpgradeSpan(const IUpgradable& /*item*/, int rank) {
  return engine::TimeSpan::FromHours(static_cast<double>(rank) * 12.0 + 12.0);
}

int UpgradableHelper::GetFactor(const IUpgradable& item) {
  const int rank = item.GetCurrentUpgradeRank();
  if (rank <= 0) return 2;
  return rank == std::numeric_limits<int>::max() ? rank : rank + 1;
}

double UpgradableHelper::Grow(double value, double multiplier, int rank) {
  for (int i = 0; i < rank; ++i) {
    // Once the value stops changing a stored rank of any size gives the same answer.
    if (value == 0.0 || std::isinf(value) || std::isnan(value) || multiplier == 1.0) break;
    // Each step only flips the sign, so the parity of the steps left decides: 5 steps negate the
    // value, 4 keep it.
    if (multiplier == -1.0) return (rank - i) % 2 == 0 ? value : -value;
    value *= multiplier;
  }
  return value;
}

int UpgradableHelper::TruncateToInt(double value) {
  // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  // The range is checked before the cast, because converting an out-of-range double to int is
  // undefined.
  if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(truncated);
}

int UpgradableHelper::SaturatingMultiply(int a, int b) {
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  return static_cast<int>(
      Helpers::Clamp<std::int64_t>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
