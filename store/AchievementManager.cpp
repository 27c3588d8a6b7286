#include "store/AchievementManager.h"

#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/TitleData.h"
#include "core/items/WeaponInfo.h"
#include "engine/Log.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

namespace Achievements {

namespace {

constexpr std::string_view kAchievementsKey = "achivs";

std::mutex& SourcesMutex() {
  static std::mutex mutex;
  return mutex;
}

AchievementManager::Sources& StoredSources() {
  static AchievementManager::Sources sources;
  return sources;
}

AchievementManager::Sources CurrentSources() {
  std::lock_guard lock(SourcesMutex());
  return StoredSources();
}

using P = AchievementRequiredProperty;

Achievement Daily(const char* id, P property, int gold, int required, const char* title, const char* description) {
  return Achievement(id, property, gold, 1, required, title, description, {}, true);
}

}  // namespace

void AchievementManager::SetSources(Sources sources) {
  std::lock_guard lock(SourcesMutex());
  StoredSources() = std::move(sources);
}

AchievementManager::AchievementManager() {
  Achievement::RegisterType();
  PredefinedChallenges = {
      Daily("daily_kill", P::DAILY_KILL, 1, 400, "ZOMBIE SLAYER", "Kill {0} zombies"),
      Daily("daily_kill_160", P::DAILY_KILL, 2, 800, "ZOMBIE SLAYER", "Kill {0} zombies"),
      Daily("daily_headshot", P::DAILY_HEADSHOT, 1, 200, "MARKSMAN", "Perform {0} headshots"),
      Daily("daily_headshot_120", P::DAILY_HEADSHOT, 2, 400, "MARKSMAN", "Perform {0} headshots"),
      Daily("daily_cash_30k", P::DAILY_CASH_EARN, 1, 30000, "BRING HOME THE BACON", "Earn {0} cash from missions"),
      Daily("daily_cash_60k", P::DAILY_CASH_EARN, 2, 60000, "BRING HOME THE BACON", "Earn {0} cash from missions"),
  };
  CurrentList = GetAllAchievements();
}

std::vector<Achievement> AchievementManager::TitleAchievements() {
  const Sources sources = CurrentSources();
  const std::optional<std::string> text =
      sources.titleAchievements ? sources.titleAchievements() : TitleData::GetCached(kAchievementsKey);
  return SaveManager::Deserialize<std::vector<Achievement>>(text).value_or(std::vector<Achievement>{});
}

std::vector<Achievement>& AchievementManager::InitAchivs(std::vector<Achievement>& list) {
  for (Achievement& achievement : list) {
    achievement.InitTierDict(achievement.TotalTiers);
    achievement.CurrentTier = 1;
    achievement.RequiredValue = static_cast<int>(achievement.BaseRequiredValue);
  }
  return list;
}

std::vector<Achievement> AchievementManager::GetAllAchievements() {
  Achievement::RegisterType();
  const Sources sources = CurrentSources();
  const bool rebuild = sources.takeRebuildRequest && sources.takeRebuildRequest();
  const std::vector<Achievement> title = TitleAchievements();
  const std::optional<std::string> saved =
      rebuild ? std::nullopt : SaveManager::GetString(SaveManager::SaveSettings::ACHIEVEMENTS);

  std::vector<Achievement> list;
  if (!saved) {
    list = title;
    InitAchivs(list);
    if (rebuild) Helpers::DebugLogWarning("Finished upgrading achivs");
  } else {
    Helpers::DebugLog("GetAllAchievements achivz: " + *saved);
    if (auto read = SaveManager::Deserialize<std::vector<Achievement>>(*saved)) {
      list = std::move(*read);
    } else {
      engine::Log::Error("GetAllAchievements: failed to deserialize achievements from string: " + *saved);
      list = title;
      InitAchivs(list);
    }
    if (list.size() < title.size()) {
      for (const Achievement& definition : title) {
        const bool present =
            std::any_of(list.begin(), list.end(), [&](const Achievement& a) { return a.ID == definition.ID; });
        if (!present) list.push_back(definition);
      }
    }
    for (const Achievement& definition : title) {
      const auto it = std::find_if(list.begin(), list.end(), [&](const Achievement& a) { return a.ID == definition.ID; });
      if (it == list.end()) continue;
      it->Description = definition.Description;
      it->Title = definition.Title;
      it->RewardCash = static_cast<int>(definition.RewardCash);
      it->RewardGold = static_cast<int>(definition.RewardGold);
      if (it->CurrentTier > definition.TotalTiers) {
        Helpers::DebugLogWarning("Resetting achievement: curTier: " + std::to_string(static_cast<int>(it->CurrentTier)));
        it->CurrentTier = static_cast<int>(definition.CurrentTier);
      }
      it->TotalTiers = static_cast<int>(definition.TotalTiers);
    }
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const Achievement& a, const Achievement& b) { return a.CurrentProgress > b.CurrentProgress; });
  if (list.empty()) engine::Log::Error("GetAllAchievements achivement list is null");
  return list;
}

void AchievementManager::IncrementProgress(::GameType gameType, AchievementRequiredProperty property, int amount) {
  const auto it = std::find_if(CurrentList.begin(), CurrentList.end(), [&](const Achievement& a) {
    return a.AchievementType == property && a.GameType == gameType;
  });
  if (it == CurrentList.end()) {
    Helpers::DebugLogWarning("IncrementProgress: cannot find achievement: " + std::string(MemberName(property)));
    return;
  }
  it->IncrementProgress(Helpers::IsDebugBuildThreadSafe() ? amount * 50 : amount);
}

void AchievementManager::IncrementProgress(AchievementRequiredProperty property, const WeaponInfo* weapon) {
  IncrementProgress(property, weapon, 1);
}

void AchievementManager::IncrementProgress(AchievementRequiredProperty property, int amount) {
  const auto it = std::find_if(CurrentList.begin(), CurrentList.end(),
                               [&](const Achievement& a) { return a.AchievementType == property; });
  if (it != CurrentList.end()) it->IncrementProgress(amount);
}

void AchievementManager::IncrementProgress(AchievementRequiredProperty property, const WeaponInfo* weapon, int amount) {
  if (!weapon) {
    engine::Log::Warning(
        "AchievementManager: IncrementProgress() with WeaponInfo argument was called, but no WeaponInfo was passed!");
    return;
  }
  const auto it = std::find_if(CurrentList.begin(), CurrentList.end(), [&](const Achievement& a) {
    return a.AchievementType == property && a._itemID == weapon->ID;
  });
  if (it != CurrentList.end()) it->IncrementProgress(amount);
}

void AchievementManager::SaveInstance() const {
  if (const auto text = SaveManager::Serialize(CurrentList)) {
    SaveManager::SetString(SaveManager::SaveSettings::ACHIEVEMENTS, *text);
  }
}

int AchievementManager::GetUncollectedCount() const {
  return static_cast<int>(std::count_if(CurrentList.begin(), CurrentList.end(),
                                        [](const Achievement& a) { return a.HasUncollectedRewards(); }));
}

}  // namespace Achievements
