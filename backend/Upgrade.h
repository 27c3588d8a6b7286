#pragma once

#include "engine/Obscured.h"

#include <array>
#include <atomic>
#include <string_view>

// What a change of the stored data version does: the user-data keys dropped, and the lists
// that rebuild themselves once afterwards.
class Upgrade {
 public:
  Upgrade() = delete;

  static constexpr std::array<std::string_view, 7> upgradeKeys{
      "set_aimsens", "cur_char", "quests", "daily_rewards", "unl_boost_slot_2", "unl_boost_slot", "unl_weap_slot"};
  static constexpr std::array<std::string_view, 2> upgradeKeys120{"cur_char", "quests"};

  // Set by the login, cleared by the quest store and the achievements once they rebuilt.
  static inline std::atomic<bool> IsUpgradingQuests{false};
  static inline engine::ObscuredBool IsUpgradingAchivs;
  static bool IsUpgradingRewards() { return isUpgradingRewards_; }
  static void SetIsUpgradingRewards(bool value) { isUpgradingRewards_ = value; }

 private:
  static inline bool isUpgradingRewards_ = false;
};
