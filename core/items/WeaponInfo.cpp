/*
 * Implements the pricing, usage time and upgrade timer of weapons. The timer is the pair
 * UpgradingRank and UpgradeEnd: BeginUpgrade sets both, the queries compare them with the time
 * passed in, and CompleteUpgrade resets both.
 */
#include "core/items/WeaponInfo.h"

#include "core/Helpers.h"
#include "core/items/UpgradableHelper.h"
#include "engine/Log.h"

#include <cstdint>
#include <limits>

int WeaponInfo::GetMultiplePrice(int basePrice, engine::TimeSpan span) const {
  std::int64_t hours = span.Hours();
  if (hours == 0) hours = static_cast<std::int64_t>(span.Days()) * 24;
  std::int64_t price = hours * basePrice;
  // One hour costs the full basePrice. At basePrice 30, 6 hours cost 180 / 3 = 60, and exactly 2
  // days count as 48 hours and cost 1440 / 3 = 480.
  if (hours > 1) price /= 3;
  return static_cast<int>(Helpers::Clamp<std::int64_t>(price, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

int WeaponInfo::GetMaxValue(int baseValue, int change, bool increase) const {
  // A weapon without upgrade ranks has no upgraded value to show, so the result is 0 and not
  // baseValue.
  if (MaxUpgradeRank < 1) return 0;
  return increase ? baseValue + change : baseValue - change;
}

void WeaponInfo::AddUsage(int seconds) { UsageSpan += engine::TimeSpan::FromSeconds(seconds); }

int WeaponInfo::GetUpgradePrice(CoinType coin) const {
  return UpgradableHelper::GetUpgradePrice(coin, *this, CurrentUpgradeRank);
}

void WeaponInfo::BeginUpgrade(engine::DateTime start, engine::TimeSpan span, int rank) {
  engine::Log::Info("Weapon AddTime: current expire date: " + UpgradeEnd.ToString());
  UpgradingRank = rank;
  // A second call restarts the timer from the new start instead of extending it.
  UpgradeEnd = start + span;
  engine::Log::Info("Weapon AddTime: after expire date: " + UpgradeEnd.ToString());
}

engine::TimeSpan WeaponInfo::GetNextUpgradeSpan() const {
  return UpgradableHelper::GetNextUpgradeSpan(*this, CurrentUpgradeRank);
}

engine::TimeSpan WeaponInfo::GetRemainingSpan(engine::DateTime now) const { return UpgradeEnd - now; }

std::string WeaponInfo::GetRemainingSpanToString(engine::DateTime now) const {
  return Helpers::GetSpanToString(GetRemainingSpan(now));
}

bool WeaponInfo::IsUpgrading(engine::DateTime now) const {
  return GetRemainingSpan(now).TotalSeconds() > 1 && UpgradingRank > 0;
}

bool WeaponInfo::HasFinishedUpgrading(engine::DateTime now) const {
  return GetRemainingSpan(now).TotalSeconds() < 1 && UpgradingRank <= 0;
}

void WeaponInfo::CompleteUpgrade() {
  // Does not raise CurrentUpgradeRank. The minimum date puts UpgradeEnd in the past for later
  // queries.
  UpgradingRank = -1;
  UpgradeEnd = engine::DateTime::MinValue();
}
