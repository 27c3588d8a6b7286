#pragma once

#include "backend/SpawnAction.h"
#include "engine/Math.h"

#include <string>

// What the menu reads of a solo quest: the map buttons, the briefing and the mission window.
// The quest list itself belongs to the missions subsystem, which hands these over through
// MenuServices.
struct MenuQuest {
  enum class Type { KILL_AMOUNT = 0, SURVIVE_TIME = 1, COLLECT = 2, TUTORIAL = 3 };
  enum class State { IN_PROGRESS = 0, COMPLETED = 1, FAILED = 2 };

  std::string QuestID;
  std::string Title;
  std::string Description;
  ::Difficulty Difficulty = ::Difficulty::EASY;
  State QuestState = State::IN_PROGRESS;
  Type QuestType = Type::KILL_AMOUNT;
  std::string MapName;
  int RewardCash = 0;
  int RewardGold = 0;
  int RewardXP = 0;
};
