#pragma once

#include "core/items/BaseItem.h"
#include "core/items/IUnlockable.h"
#include "core/items/UpgradableRecord.h"

#include <string>

// A firearm or melee weapon. Upgrades change only the rank: the stored Damage and float stats
// stay as the catalogue gives them and are grown by rank where they are shown or loaded.
class WeaponInfo : public BaseItem, public IUnlockable, public UpgradableRecord {
 public:
  bool IsMelee = false;
  bool IsPistol = false;
  bool IsSniper = false;
  int UnlockPriceCash = 0;
  int UnlockPriceGold = 0;
  int UnlockLVLRequired = 0;
  int Damage = 0;
  int Ammo = 0;
  int AmmoBuyAmount = 0;
  int AmmoBuyPrice = 0;
  int Health = 0;
  std::string CurrentSkinID;
  float ReloadTime = 0;
  float FireRate = 0;
  float Accuracy = 0;
  float Recoil = 0;
  float Range = 0;
  engine::TimeSpan UsageSpan;  // time held in matches and missions

  // value / max: the fill of a stat bar.
  float GetStatValue(float value, float max) const { return value / max; }
  float GetAmmoStatValue(float value) const { return value / 1000.0f; }
  // The span's hours (its whole days x 24 when the hours part is 0) x basePrice, divided by 3
  // once there is more than one hour.
  int GetMultiplePrice(int basePrice, engine::TimeSpan span) const;
  // baseValue + change (or - change when not increasing) once MaxUpgradeRank is at least 1; else 0.
  int GetMaxValue(int baseValue, int change, bool increase) const;
  void AddUsage(int seconds);

  // IUnlockable
  int GetUnlockPriceCash() const override { return UnlockPriceCash; }
  void SetUnlockPriceCash(int value) override { UnlockPriceCash = value; }
  int GetUnlockPriceGold() const override { return UnlockPriceGold; }
  void SetUnlockPriceGold(int value) override { UnlockPriceGold = value; }
  int GetUnlockLVLRequired() const override { return UnlockLVLRequired; }
  void SetUnlockLVLRequired(int value) override { UnlockLVLRequired = value; }

  // IUpgradable: the rules of this record
  using UpgradableRecord::GetUpgradePrice;
  int GetUpgradePrice(CoinType coin) const override;
  void BeginUpgrade(engine::DateTime start, engine::TimeSpan span, int rank) override;
  engine::TimeSpan GetNextUpgradeSpan() const override;
  // UpgradeEnd - now.
  engine::TimeSpan GetRemainingSpan(engine::DateTime now) const override;
  std::string GetRemainingSpanToString(engine::DateTime now) const override;
  bool IsUpgrading(engine::DateTime now) const override;
  bool HasFinishedUpgrading(engine::DateTime now) const override;
  void CompleteUpgrade() override;
};
