#pragma once

#include <string_view>

// The kinds of quest. BONUS and DAILY carry no task and are never generated.
enum class QuestType { KILL_AMOUNT = 0, SURVIVE_TIME = 1, COLLECT = 2, BONUS = 3, DAILY = 4, ARENA = 5, TUTORIAL = 6 };

enum class QuestState { INACTIVE = 0, IN_PROGRESS = 1, COMPLETED = 2 };

// The member's name in lower case ("kill_amount"), the stem of generated quest ids.
constexpr std::string_view QuestTypeIdName(QuestType type) {
  switch (type) {
    case QuestType::KILL_AMOUNT: return "kill_amount";
    case QuestType::SURVIVE_TIME: return "survive_time";
    case QuestType::COLLECT: return "collect";
    case QuestType::BONUS: return "bonus";
    case QuestType::DAILY: return "daily";
    case QuestType::ARENA: return "arena";
    case QuestType::TUTORIAL: return "tutorial";
  }
  return "kill_amount";
}
