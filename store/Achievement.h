#pragma once

#include "core/items/CoinType.h"
#include "core/GameType.h"
#include "core/player/Reward.h"
#include "core/save/TypedJson.h"
#include "engine/Obscured.h"
#include "store/AchievementRequiredProperty.h"

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Achievements {

// One tiered achievement or daily challenge. Progress is cumulative over the tiers; completing a
// tier queues its reward until the player collects it. Stored in typed JSON as "Achievement".
class Achievement {
 public:
  std::string ID;
  std::string Icon;
  ::GameType GameType = ::GameType::LOCAL;
  AchievementRequiredProperty AchievementType = AchievementRequiredProperty::KILL_USING_WEAPON;
  engine::ObscuredInt RewardGold;
  engine::ObscuredInt RewardCash;
  engine::ObscuredInt CurrentTier;
  engine::ObscuredInt TotalTiers;
  engine::ObscuredInt CurrentProgress;
  engine::ObscuredInt BaseRequiredValue;
  engine::ObscuredInt RequiredValue;
  bool IsDailyChallenge = false;
  std::string Title;
  std::string Description;
  std::string _itemID;
  std::optional<std::vector<Reward>> _rewardQueue;
  // Tier number to completed; one entry per tier.
  std::optional<std::map<int, bool>> _tiersCompleted;

  Achievement() = default;
  Achievement(std::string id, AchievementRequiredProperty property, int rewardGold, int tiers, int requiredValue,
              std::string title, std::string description, std::string itemID = {}, bool daily = false);
  // The daily flag without an item id; only a real bool picks this form, so an item id given as a
  // string literal still reaches the form above.
  template <class Flag>
    requires std::same_as<Flag, bool>
  Achievement(std::string id, AchievementRequiredProperty property, int rewardGold, int tiers, int requiredValue,
              std::string title, std::string description, Flag daily)
      : Achievement(std::move(id), property, rewardGold, tiers, requiredValue, std::move(title), std::move(description),
                    std::string(), daily) {}
  // An upgrade achievement, which always asks for level 5; any other property is refused (logged)
  // and the achievement stays empty.
  Achievement(std::string id, AchievementRequiredProperty property, int rewardGold, int tiers, std::string title,
              std::string description, std::string itemID);

  void Init(std::string id, AchievementRequiredProperty property, int rewardGold, int tiers, int requiredValue,
            std::string title, std::string description, std::string itemID, bool daily);
  // Tiers 1..tiers unset (no map for 0 or less) and an empty reward queue.
  void InitTierDict(int tiers);

  // Adds progress. Once the current tier's required value is reached, the next event completes
  // the tier (its own amount is not added) and queues the tier's reward.
  void IncrementProgress(int amount = 1);
  void IncrementCurrentTier();
  // The first waiting reward, or a new one of this tier's cash and gold.
  Reward GetReward() const;
  // CASH: RewardCash x CurrentTier clamped to 2000..8000; GOLD: RewardGold x CurrentTier clamped
  // to 2..5; any other coin 2.
  int CalcReward(CoinType coin) const;
  bool HasUncollectedRewards() const;
  std::optional<Reward> CollectCurrentReward();
  bool IsCurrentTierCompleted();
  bool IsTierCompleted(int tier);
  bool IsAllTiersCompleted();
  const std::string& GetRequiredItemID() const { return _itemID; }

  static void RegisterType();

 private:
  // A tier map of TotalTiers unset entries when there is none.
  void EnsureTierMap();
};

}  // namespace Achievements
