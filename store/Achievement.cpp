/*
 * Counts progress towards a row of tiers and turns each completed tier into a queued reward.
 * IncrementProgress adds events until RequiredValue is reached; the call after that marks the tier
 * and goes through IncrementCurrentTier, which queues the reward and sets the next threshold.
 * CollectCurrentReward later hands the rewards out, oldest first. The tier map and the queue are
 * optional and can be absent after default construction or loading, so the methods that need them
 * create them or cope without. RegisterType describes the same state to the typed JSON store.
 */
#include "store/Achievement.h"

#include "core/Helpers.h"
#include "engine/Log.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <mutex>
#include <utility>

namespace Achievements {

namespace {

// The upgrade level an upgrade achievement asks for.
constexpr int kUpgradeRequiredLevel = 5;

// Multiplies in 64 bits, where the product of two ints always fits, and stops at the int limits:
// 100000 x 50000 gives 2147483647 instead of overflowing.
int Times(int a, int b) {
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  return static_cast<int>(std::clamp<std::int64_t>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The switch has no default, so a compiler can point out a new member without a name. "UNKNOWN"
// covers a number outside the enum.
std::string_view MemberName(AchievementRequiredProperty property) {
  switch (property) {
    case AchievementRequiredProperty::KILL_USING_WEAPON: return "KILL_USING_WEAPON";
    case AchievementRequiredProperty::COMPLETE_MISSIONS: return "COMPLETE_MISSIONS";
    case AchievementRequiredProperty::UPGRADE_WEAPON_TO_LVL: return "UPGRADE_WEAPON_TO_LVL";
    case AchievementRequiredProperty::HEADSHOT_USING_WEAPON: return "HEADSHOT_USING_WEAPON";
    case AchievementRequiredProperty::CASH_EARNED: return "CASH_EARNED";
    case AchievementRequiredProperty::HEADSHOTS: return "HEADSHOTS";
    case AchievementRequiredProperty::TOTAL_KILLS: return "TOTAL_KILLS";
    case AchievementRequiredProperty::TOTAL_MISSIONS: return "TOTAL_MISSIONS";
    case AchievementRequiredProperty::DAILY_KILL: return "DAILY_KILL";
    case AchievementRequiredProperty::DAILY_HEADSHOT: return "DAILY_HEADSHOT";
    case AchievementRequiredProperty::DAILY_CASH_EARN: return "DAILY_CASH_EARN";
    case AchievementRequiredProperty::KILL_ZOMBIES: return "KILL_ZOMBIES";
    case AchievementRequiredProperty::KILL_ENEMIES: return "KILL_ENEMIES";
  }
  return "UNKNOWN";
}

Achievement::Achievement(std::string id, AchievementRequiredProperty property, int rewardGold, int tiers,
                         int requiredValue, std::string title, std::string description, std::string itemID, bool daily) {
  Init(std::move(id), property, rewardGold, tiers, requiredValue, std::move(title), std::move(description),
       std::move(itemID), daily);
}

Achievement::Achievement(std::string id, AchievementRequiredProperty property, int rewardGold, int tiers,
                         std::string title, std::string description, std::string itemID) {
  if (property != AchievementRequiredProperty::UPGRADE_WEAPON_TO_LVL) {
    engine::Log::Error("Achievement constructor: No required value specifed for upgrade property.");
    return;
  }
  Init(std::move(id), property, rewardGold, tiers, kUpgradeRequiredLevel, std::move(title), std::move(description),
       std::move(itemID), false);
}

// RewardCash, BaseRequiredValue, CurrentProgress, Icon and GameType are not touched here. Whoever
// builds an achievement in code must set BaseRequiredValue separately, since the thresholds of
// later tiers are derived from it and not from requiredValue.
void Achievement::Init(std::string id, AchievementRequiredProperty property, int rewardGold, int tiers,
                       int requiredValue, std::string title, std::string description, std::string itemID, bool daily) {
  InitTierDict(tiers);
  RewardGold = rewardGold;
  TotalTiers = tiers;
  CurrentTier = 1;
  RequiredValue = requiredValue;
  AchievementType = property;
  ID = std::move(id);
  Title = std::move(title);
  Description = std::move(description);
  _itemID = std::move(itemID);
  IsDailyChallenge = daily;
}

// Starts from nothing: the old map goes, and so do rewards still waiting in the queue. Use it only
// where progress begins anew; EnsureTierMap is the form that keeps the queue.
void Achievement::InitTierDict(int tiers) {
  _tiersCompleted.reset();
  if (tiers > 0) {
    _tiersCompleted.emplace();
    for (int tier = 1; tier <= tiers; ++tier) (*_tiersCompleted)[tier] = false;
  }
  _rewardQueue.emplace();
}

void Achievement::EnsureTierMap() {
  if (_tiersCompleted || TotalTiers <= 0) return;
  // Only the map is missing: rewards still waiting in the queue stay there.
  _tiersCompleted.emplace();
  for (int tier = 1; tier <= TotalTiers; ++tier) (*_tiersCompleted)[tier] = false;
  if (!_rewardQueue) _rewardQueue.emplace();
}

// With RequiredValue 100, progress 90 and an amount of 30, progress becomes 120 and the tier stays
// open. The next call marks the tier, drops its own amount and keeps the 120 for the following
// tier.
void Achievement::IncrementProgress(int amount) {
  if (IsAllTiersCompleted()) {
    Helpers::DebugLogWarning("Achievement all tiers completed: " + ID);
    return;
  }
  if (CurrentProgress >= RequiredValue) {
    Helpers::DebugLogWarning("Achievement current tier completed: " + ID);
    if (!_tiersCompleted) _tiersCompleted.emplace();
    (*_tiersCompleted)[CurrentTier] = true;
    IncrementCurrentTier();
    return;
  }
  // The sum is made in 64 bits, so a huge amount stops at the int limit instead of wrapping to a
  // negative number.
  CurrentProgress = static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(CurrentProgress) + amount,
                                                              std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  // On the last tier nothing follows that could use a surplus, so progress stops at the threshold:
  // 120 of 100 becomes 100.
  if (CurrentTier >= TotalTiers && CurrentProgress > RequiredValue) CurrentProgress = static_cast<int>(RequiredValue);
}

// For an achievement that is not daily, a base of 100 and three tiers give the thresholds 100, 600
// (100 x 2 x 3) and 900 (100 x 3 x 3). After the last tier CurrentTier stays at 3, and the
// threshold stays at 900.
void Achievement::IncrementCurrentTier() {
  if (CurrentTier > TotalTiers) return;
  // The completed tier's own reward: an earlier reward still waiting is not queued a second time.
  if (!_rewardQueue) _rewardQueue.emplace();
  // This has to come before CurrentTier goes up, because CalcReward multiplies by it. With
  // RewardCash 1500, tier 1 pays 2000 (1500 raised to the lower limit) and tier 2 pays 3000.
  _rewardQueue->emplace_back(CalcReward(CoinType::CASH), CalcReward(CoinType::GOLD));
  if (CurrentTier != TotalTiers) CurrentTier = CurrentTier + 1;
  // A daily challenge asks the same every day: its one threshold stays.
  if (!IsDailyChallenge) RequiredValue = Times(Times(BaseRequiredValue, CurrentTier), 3);
  // Carried progress can already be past the last threshold: 700 against 600 is cut to 600. The
  // tier is not completed here; the next IncrementProgress call does that.
  if (CurrentTier >= TotalTiers && CurrentProgress >= RequiredValue) CurrentProgress = static_cast<int>(RequiredValue);
}

// Only looks and leaves the queue as it is. With nothing waiting, the answer is what the current
// tier would pay, so a caller must ask HasUncollectedRewards to know whether it can be collected.
Reward Achievement::GetReward() const {
  if (_rewardQueue && !_rewardQueue->empty()) return _rewardQueue->front();
  return Reward(CalcReward(CoinType::CASH), CalcReward(CoinType::GOLD));
}

int Achievement::CalcReward(CoinType coin) const {
  switch (coin) {
    case CoinType::CASH: return Helpers::Clamp(Times(RewardCash, CurrentTier), 2000, 8000);
    case CoinType::GOLD: return Helpers::Clamp(Times(RewardGold, CurrentTier), 2, 5);
  }
  return 2;
}

bool Achievement::HasUncollectedRewards() const { return _rewardQueue && !_rewardQueue->empty(); }

// Takes the oldest reward out of the queue and returns it, or returns nothing when none waits.
// Crediting the player is up to the caller, and the reward can't be fetched a second time.
std::optional<Reward> Achievement::CollectCurrentReward() {
  if (!HasUncollectedRewards()) return std::nullopt;
  Reward reward = _rewardQueue->front();
  _rewardQueue->erase(_rewardQueue->begin());
  return reward;
}

// A tier number outside the map counts as not completed.
bool Achievement::IsTierCompleted(int tier) {
  EnsureTierMap();
  bool completed = false;
  if (_tiersCompleted) {
    const auto it = _tiersCompleted->find(tier);
    completed = it != _tiersCompleted->end() && it->second;
  }
  Helpers::DebugLog("Is tier " + std::to_string(tier) + " completed: " + (completed ? "True" : "False"));
  return completed;
}

// Completing a tier moves CurrentTier on to the next, still unset one. In the ordinary flow this
// therefore turns true only after the last tier.
bool Achievement::IsCurrentTierCompleted() {
  EnsureTierMap();
  bool completed = false;
  if (_tiersCompleted) {
    const auto it = _tiersCompleted->find(CurrentTier);
    completed = it != _tiersCompleted->end() && it->second;
  }
  Helpers::DebugLog(std::string("Is current tier completed: ") + (completed ? "True" : "False"));
  return completed;
}

// Without tiers there is no map, even after EnsureTierMap, and the answer is true.
// IncrementProgress then ignores events for such an achievement instead of counting towards
// nothing.
bool Achievement::IsAllTiersCompleted() {
  EnsureTierMap();
  if (!_tiersCompleted) return true;
  return std::all_of(_tiersCompleted->begin(), _tiersCompleted->end(), [](const auto& entry) { return entry.second; });
}

// May be called from several places and threads; the once flag lets the registration run a single
// time. The names below are the keys in stored saves, so writer and reader must use the same ones,
// and a renamed key no longer finds its value in an existing save.
void Achievement::RegisterType() {
  static std::once_flag once;
  std::call_once(once, [] {
    Reward::RegisterType();
    const auto putInt = [](TypedJson::Writer& w, std::string_view name, const engine::ObscuredInt& value) {
      w.Put(name, static_cast<int>(value));
    };
    // Starts from the current value and assigns only when the reader delivers one, so a field
    // absent from an older save keeps what it had.
    const auto getInt = [](const TypedJson::Reader& r, std::string_view name, engine::ObscuredInt& value) {
      int plain = value;
      if (r.Get(name, plain)) value = plain;
    };
    const bool ok = TypedJson::Register<Achievement>(
        "Achievement",
        [putInt](TypedJson::Writer& w, const Achievement& a) {
          w.Put("ID", a.ID);
          w.Put("Icon", a.Icon);
          w.Put("GameType", a.GameType);
          w.Put("AchievementType", a.AchievementType);
          putInt(w, "RewardGold", a.RewardGold);
          putInt(w, "RewardCash", a.RewardCash);
          putInt(w, "CurrentTier", a.CurrentTier);
          putInt(w, "TotalTiers", a.TotalTiers);
          putInt(w, "CurrentProgress", a.CurrentProgress);
          putInt(w, "BaseRequiredValue", a.BaseRequiredValue);
          putInt(w, "RequiredValue", a.RequiredValue);
          w.Put("IsDailyChallenge", a.IsDailyChallenge);
          w.Put("Title", a.Title);
          w.Put("Description", a.Description);
          w.Put("_itemID", a._itemID);
          w.Put("_rewardQueue", a._rewardQueue);
          // Stored as a text-keyed map: "1": false, "2": true, ...
          std::optional<TypedJson::StringMap<bool>> tiers;
          if (a._tiersCompleted) {
            tiers.emplace();
            for (const auto& [tier, done] : *a._tiersCompleted) (*tiers)[std::to_string(tier)] = done;
          }
          w.Put("_tiersCompleted", tiers);
        },
        [getInt](const TypedJson::Reader& r, Achievement& a) {
          r.Get("ID", a.ID);
          r.Get("Icon", a.Icon);
          r.Get("GameType", a.GameType);
          r.Get("AchievementType", a.AchievementType);
          getInt(r, "RewardGold", a.RewardGold);
          getInt(r, "RewardCash", a.RewardCash);
          getInt(r, "CurrentTier", a.CurrentTier);
          getInt(r, "TotalTiers", a.TotalTiers);
          getInt(r, "CurrentProgress", a.CurrentProgress);
          getInt(r, "BaseRequiredValue", a.BaseRequiredValue);
          getInt(r, "RequiredValue", a.RequiredValue);
          r.Get("IsDailyChallenge", a.IsDailyChallenge);
          r.Get("Title", a.Title);
          r.Get("Description", a.Description);
          r.Get("_itemID", a._itemID);
          r.Get("_rewardQueue", a._rewardQueue);
          std::optional<TypedJson::StringMap<bool>> tiers;
          if (r.Get("_tiersCompleted", tiers)) {
            // A stored map replaces the old one completely. A stored null leaves no map, and
            // EnsureTierMap builds an unset one at the next query.
            a._tiersCompleted.reset();
            if (tiers) {
              a._tiersCompleted.emplace();
              for (const auto& [key, done] : *tiers) {
                int tier = 0;
                // The whole key must be a number: for "2x" from_chars reads 2 but stops before the
                // x, and the end check refuses it. An empty key or one too large for an int fails
                // through the error code.
                const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), tier);
                if (error != std::errc() || end != key.data() + key.size()) {
                  throw TypedJson::Error("the tier \"" + key + "\" is not a number");
                }
                (*a._tiersCompleted)[tier] = done;
              }
            }
          }
        });
    if (!ok) engine::Log::Error("Achievement: the record could not be registered");
  });
}

}  // namespace Achievements
