/*
 * Keeps the daily reward calendar as serialized text in the save and decides when the next reward
 * is due. Reads go through GetCurrentRewards, which falls back to building and storing a calendar
 * from the title data. The methods return copies or edit the caller's list, so changes to a list
 * reach the save only if the caller stores it.
 */
#include "store/RewardManager.h"

#include "core/GameClock.h"
#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/TitleData.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view kTitleKey = "daily_rew";

std::optional<std::vector<Reward>> Read(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  return SaveManager::Deserialize<std::vector<Reward>>(*text);
}

}  // namespace

// Replaces the stored calendar, collected marks included. Without a readable list in the title
// data, the text "null" is stored in its place.
std::optional<std::vector<Reward>> RewardManager::GenerateDailyRewards() {
  Reward::RegisterType();
  std::optional<std::vector<Reward>> list = Read(TitleData::GetCached(kTitleKey));
  const std::optional<std::string> text = list ? SaveManager::Serialize(*list) : std::optional<std::string>("null");
  SaveManager::SetString(SaveManager::SaveSettings::DAILY_REWARDS, text.value_or("null"));
  return list;
}

std::optional<std::vector<Reward>> RewardManager::GetCurrentRewards() {
  Reward::RegisterType();
  if (auto stored = Read(SaveManager::GetString(SaveManager::SaveSettings::DAILY_REWARDS))) return stored;
  return GenerateDailyRewards();
}

// Exactly 24 hours is enough, while 23 hours 59 minutes is not; calendar days play no part.
bool RewardManager::ShouldGet(engine::DateTime last) {
  const engine::TimeSpan span = GameClock::Now() - last;
  Helpers::DebugLogWarning("ShouldGet reward: time passed since last: days: " + std::to_string(span.Days()) +
                           " hours: " + std::to_string(span.Hours()) + " minutes: " + std::to_string(span.Minutes()));
  if (span.TotalHours() >= 24.0) {
    Helpers::DebugLogWarning("More than 24 hours passed, will get reward total hours: " +
                             std::to_string(span.TotalHours()));
    return true;
  }
  if (last == engine::DateTime::MinValue()) {
    Helpers::DebugLogWarning("No last reward date found");
    return true;
  }
  return false;
}

bool RewardManager::HasUncollectedRewardsLeft(const std::vector<Reward>& list) {
  return std::any_of(list.begin(), list.end(), [](const Reward& r) { return !r.IsCollected; });
}

// Searches from the end, so with rewards 1 to 3 collected it returns the third. Reading may
// generate and store a calendar as a side effect.
std::optional<Reward> RewardManager::GetLastReward() {
  const auto list = GetCurrentRewards();
  if (!list) return std::nullopt;
  const auto it = std::find_if(list->rbegin(), list->rend(), [](const Reward& r) { return r.IsCollected; });
  if (it == list->rend()) return std::nullopt;
  return *it;
}

// Changes one amount in the caller's list: a reward with 100 cash and 5 gold becomes 200 cash and
// still 5 gold.
std::vector<Reward>& RewardManager::DoubleRewards(std::vector<Reward>& list) {
  const auto it = std::find_if(list.begin(), list.end(), [](const Reward& r) { return !r.IsCollected; });
  if (it == list.end()) return list;
  if (it->Cash > 0) it->Cash *= 2;
  else if (it->Gold > 0) it->Gold *= 2;
  else if (it->XP > 0) it->XP *= 2;
  return list;
}
