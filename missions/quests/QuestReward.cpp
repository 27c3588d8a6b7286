/*
 * Draws a quest's XP and cash between two bounds that come from cached title data. Bound reads one
 * table and turns every failure into an empty optional, so GetQuestRewardByDifficulty needs a
 * single test before it falls back to fixed amounts, which then pass through the same draw.
 */
#include "missions/quests/QuestReward.h"

#include "core/Helpers.h"
#include "core/TitleData.h"
#include "core/save/SaveManager.h"
#include "core/save/TypedJson.h"
#include "engine/Log.h"
#include "missions/quests/PredefinedQuests.h"

#include <algorithm>
#include <string>

std::optional<Reward> QuestReward::Bound(std::string_view key, Difficulty difficulty) {
  Reward::RegisterType();
  const std::optional<std::string> text = TitleData::GetCached(key);
  if (!text) {
    engine::Log::Warning("GetQuestRewardByDifficulty: title data " + std::string(key) + " is missing");
    return std::nullopt;
  }
  std::string error;
  const auto table = TypedJson::Deserialize<TypedJson::StringMap<Reward>>(*text, &error);
  if (!table) {
    engine::Log::Warning("GetQuestRewardByDifficulty: title data " + std::string(key) + " does not read: " + error);
    return std::nullopt;
  }
  // The first entry whose name parses to the wanted difficulty wins.
  for (const auto& [name, reward] : *table)
    if (ParseDifficulty(name) == difficulty) return reward;
  engine::Log::Warning("GetQuestRewardByDifficulty: title data " + std::string(key) + " has no entry for " +
                       std::string(DifficultyName(difficulty)));
  return std::nullopt;
}

Reward QuestReward::GetQuestRewardByDifficulty(Difficulty difficulty) {
  std::optional<Reward> lower = Bound(QUEST_REWARDS_LOWER, difficulty);
  std::optional<Reward> upper = Bound(QUEST_REWARDS_UPPER, difficulty);
  // One missing bound discards the other as well, so a title value is never paired with a fixed
  // one.
  if (!lower || !upper) {
    const Reward& fixed = difficulty == Difficulty::MEDIUM ? PredefinedQuests::Rewards::MEDIUM_REWARD()
                          : difficulty == Difficulty::HARD ? PredefinedQuests::Rewards::HARD_REWARD()
                                                           : PredefinedQuests::Rewards::EASY_REWARD();
    // Equal bounds make the draw below exact: a fixed XP of 100 is drawn from 100 to 100.
    lower = upper = Reward(fixed.XP, fixed.Cash, 0);
  }
  Reward reward;
  reward.XP = Helpers::RandomRange(std::min(lower->XP, upper->XP), std::max(lower->XP, upper->XP));
  reward.Cash = Helpers::RandomRange(std::min(lower->Cash, upper->Cash), std::max(lower->Cash, upper->Cash));
  return reward;
}
