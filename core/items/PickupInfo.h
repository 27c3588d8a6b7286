#pragma once

#include "core/items/BaseItem.h"
#include "core/items/IExpirable.h"
#include "core/items/UpgradableRecord.h"
#include "core/items/PickupType.h"
#include "core/items/VirtualItem.h"

#include <optional>
#include <string>
#include <vector>

// A consumable (medkits, grenades, mines), a timed boost or the VIP item: counted by OwnedAmount,
// or limited by ExpireDate when IsExpirable is set.
class PickupInfo : public BaseItem, public UpgradableRecord, public IExpirable {
 public:
  PickupType Type = PickupType::AMMO;
  int Value = 0;  // the item's strength: health restored, explosive damage, ...
  int PriceCash = 0;
  int PriceGold = 0;
  int OwnedAmount = 0;
  bool IsBoost = false;
  bool IsMultipartStoreItem = false;
  bool IsOneTimePurchase = false;
  bool IsExpirable = false;
  engine::DateTime ExpireDate;
  std::optional<std::vector<VirtualItem>> VirtualItems;  // purchase variants; may be absent

  // Value grown by the completed ranks, truncated toward zero.
  int GetUpgradedValue() const;
  float GetStatValue(float value, float max) const { return value / max; }

  // Expiry. AddTime extends from the stored date even when it lies in the past.
  void AddTime(engine::TimeSpan span);
  void SetNewExpireDate(engine::DateTime date);
  // More than 10 s left.
  bool IsActive(engine::DateTime now) const;
  // Less than 1 s left. In the last ten seconds an item is neither active nor expired.
  bool IsExpired(engine::DateTime now) const;

  // The price of the last variant of exactly that span when it is above 0, else basePrice.
  int GetMultiplePrice(int basePrice, engine::TimeSpan span) const;
  // basePrice x amount / 2, replaced by the price of the last variant of exactly that amount.
  int GetMultiplePrice(int basePrice, int amount) const;
  // How much cheaper the amount variant is than basePrice, in whole percent; 0 when not cheaper.
  int GetDiscountPercent(int basePrice, int amount) const;
  // Refuses (logged) a variant whose amount or span is already in the list.
  void AddVirtualItem(const VirtualItem& variant);

  // IExpirable
  bool GetIsExpirable() const override { return IsExpirable; }
  void SetIsExpirable(bool value) override { IsExpirable = value; }
  engine::DateTime GetExpireDate() const override { return ExpireDate; }
  void SetExpireDate(engine::DateTime value) override { ExpireDate = value; }

  // IUpgradable: the rules of this record
  using UpgradableRecord::GetUpgradePrice;
  int GetUpgradePrice(CoinType coin) const override;
  void BeginUpgrade(engine::DateTime start, engine::TimeSpan span, int rank) override;
  engine::TimeSpan GetNextUpgradeSpan() const override;
  // UpgradeEnd - now for an upgradable pickup, ExpireDate - now otherwise: one measure serves
  // both the upgrade timer and the expiry.
  engine::TimeSpan GetRemainingSpan(engine::DateTime now) const override;
  std::string GetRemainingSpanToString(engine::DateTime now) const override;
  bool IsUpgrading(engine::DateTime now) const override;
  bool HasFinishedUpgrading(engine::DateTime now) const override;
  void CompleteUpgrade() override;
};
