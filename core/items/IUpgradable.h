#pragma once

#include "core/items/CoinType.h"
#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

#include <string>

// Items that gain ranks through timed upgrades. Every time test takes the moment to test
// against; callers pass the game clock (core/GameClock.h).
//
// States at a moment: idle (UpgradingRank 0 or -1, finished), upgrading (more than 1 s left
// and UpgradingRank above 0) and due (UpgradingRank above 0 with 1 s or less left: neither
// test is true until the rank is completed).
class IUpgradable {
 public:
  virtual ~IUpgradable() = default;

  virtual bool GetIsUpgradable() const = 0;
  virtual void SetIsUpgradable(bool value) = 0;
  virtual int GetCurrentUpgradeRank() const = 0;
  virtual void SetCurrentUpgradeRank(int value) = 0;
  virtual int GetMaxUpgradeRank() const = 0;
  virtual void SetMaxUpgradeRank(int value) = 0;
  virtual int GetNextUpgradeRequiredLVL() const = 0;
  virtual void SetNextUpgradeRequiredLVL(int value) = 0;
  virtual int GetRequiredLevelAdd() const = 0;
  virtual void SetRequiredLevelAdd(int value) = 0;
  virtual int GetUpgradingRank() const = 0;
  virtual void SetUpgradingRank(int value) = 0;
  virtual int GetUpgradePrice() const = 0;
  virtual void SetUpgradePrice(int value) = 0;
  virtual double GetUpgradeMultiplier() const = 0;
  virtual void SetUpgradeMultiplier(double value) = 0;
  virtual engine::DateTime GetUpgradeEnd() const = 0;
  virtual void SetUpgradeEnd(engine::DateTime value) = 0;

  // The price of the next upgrade in that currency.
  virtual int GetUpgradePrice(CoinType coin) const = 0;
  // UpgradingRank becomes rank and UpgradeEnd start + span.
  virtual void BeginUpgrade(engine::DateTime start, engine::TimeSpan span, int rank) = 0;
  virtual engine::TimeSpan GetNextUpgradeSpan() const = 0;
  virtual engine::TimeSpan GetRemainingSpan(engine::DateTime now) const = 0;
  virtual std::string GetRemainingSpanToString(engine::DateTime now) const = 0;
  virtual bool IsUpgrading(engine::DateTime now) const = 0;
  virtual bool HasFinishedUpgrading(engine::DateTime now) const = 0;
  // Ends the timer (UpgradingRank -1, UpgradeEnd the minimum date); the rank is raised by the
  // caller.
  virtual void CompleteUpgrade() = 0;

 protected:
  IUpgradable() = default;
  IUpgradable(const IUpgradable&) = default;
  IUpgradable& operator=(const IUpgradable&) = default;
};
