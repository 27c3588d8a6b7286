#pragma once

#include "core/player/Reward.h"
#include "engine/DateTime.h"

#include <optional>
#include <vector>

// The daily reward calendar: generated from the title data "daily_rew", stored under
// "daily_rewards", and the 24-hour rule on the game clock.
class RewardManager {
 public:
  RewardManager() = delete;

  // A fresh calendar from the title data, stored (queued for the push) and returned; none when
  // the title data holds no list of rewards.
  static std::optional<std::vector<Reward>> GenerateDailyRewards();
  // The stored calendar, or a fresh one when it is missing or unreadable.
  static std::optional<std::vector<Reward>> GetCurrentRewards();
  // 24 hours of game clock since the last claim, or no claim yet.
  static bool ShouldGet(engine::DateTime last);
  static bool HasUncollectedRewardsLeft(const std::vector<Reward>& list);
  // The last collected reward of the current calendar.
  static std::optional<Reward> GetLastReward();
  // Doubles the first positive amount of cash, gold or experience of the first uncollected reward.
  static std::vector<Reward>& DoubleRewards(std::vector<Reward>& list);
};
