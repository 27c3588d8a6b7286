#pragma once

#include "missions/quests/QuestType.h"

#include <memory>

// The task of a quest: one record per quest kind, stored in typed JSON under its own type name
// so that a stored quest reads back with the task it was generated with. The base itself is an
// empty task.
class BaseTask {
 public:
  virtual ~BaseTask() = default;
  // A copy of the same kind; a quest copied for a mission counts on its own task.
  virtual std::unique_ptr<BaseTask> Clone() const { return std::make_unique<BaseTask>(*this); }

  // Teaches the typed-JSON serialiser every task record; safe to call any number of times.
  static void RegisterTypes();
};

class KillAmountTask final : public BaseTask {
 public:
  int ToKill = 0;
  int Killed = 0;
  ::QuestType Task = ::QuestType::KILL_AMOUNT;

  KillAmountTask() = default;
  explicit KillAmountTask(int amount) : ToKill(amount) {}
  void IncreaseKilledAmount() { Killed += 1; }
  std::unique_ptr<BaseTask> Clone() const override { return std::make_unique<KillAmountTask>(*this); }
};

class SurviveTimeTask final : public BaseTask {
 public:
  static constexpr int SURVIVE_300 = 300;

  ::QuestType Task = ::QuestType::SURVIVE_TIME;
  int SurviveTimeSeconds = 0;

  std::unique_ptr<BaseTask> Clone() const override { return std::make_unique<SurviveTimeTask>(*this); }
};

class CollectTask final : public BaseTask {
 public:
  enum class ThingToCollect { GAS_CAN = 0, AMMO_BOX = 1 };

  ThingToCollect ToCollect = ThingToCollect::GAS_CAN;
  int Amount = 0;
  int Collected = 0;

  std::unique_ptr<BaseTask> Clone() const override { return std::make_unique<CollectTask>(*this); }
};

class ArenaTask final : public BaseTask {
 public:
  int MaxWaves = 0;
  int CurrentWave = 0;
  ::QuestType Task = ::QuestType::ARENA;

  std::unique_ptr<BaseTask> Clone() const override { return std::make_unique<ArenaTask>(*this); }
};
