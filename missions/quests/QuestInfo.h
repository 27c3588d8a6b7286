#pragma once

#include "backend/SpawnAction.h"
#include "core/player/Reward.h"
#include "missions/quests/BaseTask.h"
#include "missions/quests/QuestType.h"

#include <memory>
#include <string>
#include <vector>

// A generated quest: its task, difficulty, map, reward and pre-drawn enemies. Stored in the
// quest list in typed JSON as "QuestInfo", members in this order.
class QuestInfo {
 public:
  std::string QuestID;
  std::unique_ptr<BaseTask> Task;
  ::Reward Reward;
  std::vector<SpawnAction> Enemies;
  ::QuestType QuestType = ::QuestType::KILL_AMOUNT;
  ::Difficulty Difficulty = ::Difficulty::EASY;
  QuestState State = QuestState::INACTIVE;
  std::string Title;
  std::string Description;
  std::string MapName;
  std::string SpawnCollectionID;
  std::string RecommendedWeaponID;
  std::string RequiredWeaponID;
  bool IsWeaponRequired = false;

  QuestInfo() = default;
  // State INACTIVE; an empty title becomes "MISSION ".
  QuestInfo(std::string id, ::QuestType type, ::Difficulty difficulty, std::string spawnCollectionId,
            ::Reward reward, std::string title, std::string description, std::string mapName);
  // The same with the title "MISSION ".
  QuestInfo(std::string id, ::QuestType type, ::Difficulty difficulty, std::string spawnCollectionId,
            ::Reward reward, std::string description, std::string mapName);

  // A copy counts on a task of its own.
  QuestInfo(const QuestInfo& other);
  QuestInfo& operator=(const QuestInfo& other);
  QuestInfo(QuestInfo&&) noexcept = default;
  QuestInfo& operator=(QuestInfo&&) noexcept = default;

  void SetState(QuestState state) { State = state; }
  void SetInitialState() { State = QuestState::INACTIVE; }
  void SetQuestID(std::string id) { QuestID = std::move(id); }
  const ::Reward& GetReward() const { return Reward; }
  BaseTask* GetTask() const { return Task.get(); }
  // Builds the task of the quest's kind (the counters start at 0). BONUS and DAILY have none,
  // and the task there is left as it is.
  void SetTask();
  // The number after the first "_" of ids such as "main_3"; -1 without one, or when it does not
  // read as a whole number.
  int GetQuestNumber() const;

  // Teaches the typed-JSON serialiser the quest with its task, reward and enemy records; safe to
  // call any number of times.
  static void RegisterType();
};
