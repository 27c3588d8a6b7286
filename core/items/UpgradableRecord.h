#pragma once

#include "core/items/IUpgradable.h"
#include "engine/DateTime.h"

// The stored fields of an item with timed upgrades and the IUpgradable accessors over them;
// weapons and pickups share them. The rules that differ (prices, spans, timers) stay with each
// record.
class UpgradableRecord : public IUpgradable {
 public:
  bool IsUpgradable = false;
  int CurrentUpgradeRank = 0;
  int MaxUpgradeRank = 0;
  int UpgradePrice = 0;
  double UpgradeMultiplier = 0;
  int NextUpgradeRequiredLVL = 0;
  int RequiredLevelAdd = 0;
  // While an upgrade runs, the rank it will reach; 0 before any upgrade, -1 after a completed one.
  int UpgradingRank = 0;
  engine::DateTime UpgradeEnd;

  bool GetIsUpgradable() const override { return IsUpgradable; }
  void SetIsUpgradable(bool value) override { IsUpgradable = value; }
  int GetCurrentUpgradeRank() const override { return CurrentUpgradeRank; }
  void SetCurrentUpgradeRank(int value) override { CurrentUpgradeRank = value; }
  int GetMaxUpgradeRank() const override { return MaxUpgradeRank; }
  void SetMaxUpgradeRank(int value) override { MaxUpgradeRank = value; }
  int GetNextUpgradeRequiredLVL() const override { return NextUpgradeRequiredLVL; }
  void SetNextUpgradeRequiredLVL(int value) override { NextUpgradeRequiredLVL = value; }
  int GetRequiredLevelAdd() const override { return RequiredLevelAdd; }
  void SetRequiredLevelAdd(int value) override { RequiredLevelAdd = value; }
  int GetUpgradingRank() const override { return UpgradingRank; }
  void SetUpgradingRank(int value) override { UpgradingRank = value; }
  int GetUpgradePrice() const override { return UpgradePrice; }
  void SetUpgradePrice(int value) override { UpgradePrice = value; }
  double GetUpgradeMultiplier() const override { return UpgradeMultiplier; }
  void SetUpgradeMultiplier(double value) override { UpgradeMultiplier = value; }
  engine::DateTime GetUpgradeEnd() const override { return UpgradeEnd; }
  void SetUpgradeEnd(engine::DateTime value) override { UpgradeEnd = value; }

  using IUpgradable::GetUpgradePrice;
};
