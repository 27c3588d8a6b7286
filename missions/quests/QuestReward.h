#pragma once

#include "backend/SpawnAction.h"
#include "core/player/Reward.h"

#include <optional>
#include <string_view>

// The reward a generated quest pays: experience and cash drawn between the title data's lower
// and upper bounds for the quest's difficulty ("quest_rewards_lower", "quest_rewards_upper",
// each a typed map of difficulty name -> Reward). The reward record itself lives with the
// player record; the difficulties belong to the missions, so the rule lives here.
class QuestReward {
 public:
  QuestReward() = delete;

  static constexpr std::string_view QUEST_REWARDS_LOWER = "quest_rewards_lower";
  static constexpr std::string_view QUEST_REWARDS_UPPER = "quest_rewards_upper";

  // XP and cash each a whole number between the bounds, both included; gold 0. A table or an
  // entry that is missing or does not read (logged) gives the fixed reward of the difficulty
  // (EASY's for every difficulty but MEDIUM and HARD), without its gold. Bounds in the wrong
  // order are taken the right way round.
  static Reward GetQuestRewardByDifficulty(Difficulty difficulty);

 private:
  static std::optional<Reward> Bound(std::string_view key, Difficulty difficulty);
};
