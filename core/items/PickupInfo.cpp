/*
 * Implements the prices, expiry and upgrade timer of pickups. Expiry and upgrades share one
 * measure, GetRemainingSpan, on which the active, expired and upgrading tests are built. Callers
 * pass in the current time, so no method here reads a clock. Rank growth and upgrade prices are
 * left to UpgradableHelper.
 */
#include "core/items/PickupInfo.h"

#include "core/Helpers.h"
#include "core/items/UpgradableHelper.h"
#include "engine/Log.h"

#include <cstdint>
#include <limits>

int PickupInfo::GetUpgradedValue() const {
  if (CurrentUpgradeRank <= 0) return Value;
  // With Value 25, multiplier 1.5 and rank 2 the growth runs 25, 37.5, 56.25 and the result is 56;
  // rounding happens once, at the end.
  return UpgradableHelper::TruncateToInt(
      UpgradableHelper::Grow(static_cast<double>(Value), UpgradeMultiplier, CurrentUpgradeRank));
}

void PickupInfo::AddTime(engine::TimeSpan span) {
  engine::Log::Info("AddTime: current expire date: " + ExpireDate.ToString());
  ExpireDate += span;
  engine::Log::Info("AddTime: after expire date: " + ExpireDate.ToString());
}

void PickupInfo::SetNewExpireDate(engine::DateTime date) {
  engine::Log::Info("SetNewExpireDate: current expire date: " + ExpireDate.ToString());
  ExpireDate = date;
}

bool PickupInfo::IsActive(engine::DateTime now) const { return GetRemainingSpan(now).TotalSeconds() > 10; }

bool PickupInfo::IsExpired(engine::DateTime now) const { return GetRemainingSpan(now).TotalSeconds() < 1; }

int PickupInfo::GetMultiplePrice(int basePrice, engine::TimeSpan span) const {
  if (!VirtualItems) return basePrice;
  int price = 0;
  for (const VirtualItem& variant : *VirtualItems) {
    // There is no break, so a later variant of the same span overrides an earlier one.
    if (variant.Span == span) price = variant.Price;
  }
  return price > 0 ? price : basePrice;
}

int PickupInfo::GetMultiplePrice(int basePrice, int amount) const {
  // The product is formed in 64 bits because two ints can overflow. Halving drops the fraction: 25
  // x 5 = 125 gives 62.
  const std::int64_t half = static_cast<std::int64_t>(basePrice) * amount / 2;
  int price = static_cast<int>(
      Helpers::Clamp<std::int64_t>(half, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (VirtualItems) {
    for (const VirtualItem& variant : *VirtualItems) {
      // Unlike the span overload, a matching price is taken even when it is 0.
      if (variant.Amount == amount) price = variant.Price;
    }
  }
  return price;
}

int PickupInfo::GetDiscountPercent(int basePrice, int amount) const {
  if (basePrice <= 0) return 0;
  // Widened first, since subtracting a negative variant price could leave the int range.
  const std::int64_t difference = static_cast<std::int64_t>(basePrice) - GetMultiplePrice(basePrice, amount);
  if (difference < 1) return 0;
  return static_cast<int>(difference / basePrice * 100);
}

void PickupInfo::AddVirtualItem(const VirtualItem& variant) {
  // Creates the list on first use; the loop and push_back below need it to exist.
  if (!VirtualItems) VirtualItems.emplace();
  for (const VirtualItem& existing : *VirtualItems) {
    if (existing.Amount == variant.Amount || existing.Span == variant.Span) {
      engine::Log::Error("AddVirtualItem: trying to add virtual item with exisiting amount!");
      return;
    }
  }
  VirtualItems->push_back(variant);
}

int PickupInfo::GetUpgradePrice(CoinType coin) const {
  return UpgradableHelper::GetUpgradePrice(coin, *this, CurrentUpgradeRank);
}

void PickupInfo::BeginUpgrade(engine::DateTime start, engine::TimeSpan span, int rank) {
  engine::Log::Info("Pickup AddTime: current upgrade end date: " + UpgradeEnd.ToString());
  // Replaces any timer already running. CurrentUpgradeRank is not touched.
  UpgradingRank = rank;
  UpgradeEnd = start + span;
  engine::Log::Info("Pickup AddTime: after upgrade end date: " + UpgradeEnd.ToString());
}

engine::TimeSpan PickupInfo::GetNextUpgradeSpan() const {
  return UpgradableHelper::GetNextUpgradeSpan(*this, CurrentUpgradeRank);
}

engine::TimeSpan PickupInfo::GetRemainingSpan(engine::DateTime now) const {
  return (IsUpgradable ? UpgradeEnd : ExpireDate) - now;
}

std::string PickupInfo::GetRemainingSpanToString(engine::DateTime now) const {
  return Helpers::GetSpanToString(GetRemainingSpan(now));
}

bool PickupInfo::IsUpgrading(engine::DateTime now) const {
  return GetRemainingSpan(now).TotalSeconds() > 1 && UpgradingRank > 0;
}

bool PickupInfo::HasFinishedUpgrading(engine::DateTime now) const {
  return GetRemainingSpan(now).TotalSeconds() < 1 && UpgradingRank <= 0;
}

void PickupInfo::CompleteUpgrade() {
  // Clears the timer only; raising CurrentUpgradeRank is left to the caller. Either assignment
  // alone already makes IsUpgrading false for an upgradable pickup.
  UpgradingRank = -1;
  UpgradeEnd = engine::DateTime::MinValue();
}
