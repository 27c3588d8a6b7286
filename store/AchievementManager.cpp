/*
 * Holds the player's achievement list and the drawn daily challenges, and feeds game events into
 * them. The constructor merges the saved list with the title definitions and takes up the stored
 * challenges if they are still current. Events enter through the IncrementProgress overloads,
 * which pick the first matching entry; only the overload with a game type also counts for the
 * daily challenges. That progress stays in memory until SaveInstance writes both lists. Title
 * definitions and the rebuild request come from functions shared by the whole class, so SetSources
 * must run before construction to affect the first list.
 */
#include "store/AchievementManager.h"

#include "core/Extension.h"
#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/TitleData.h"
#include "core/items/WeaponInfo.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

namespace Achievements {

namespace {

constexpr std::string_view kAchievementsKey = "achivs";

// A static inside a function is created at first use, so the mutex is ready even if another static
// object's constructor calls SetSources.
std::mutex& SourcesMutex() {
  static std::mutex mutex;
  return mutex;
}

// Hands out the shared object itself; the caller must hold SourcesMutex while using it.
AchievementManager::Sources& StoredSources() {
  static AchievementManager::Sources sources;
  return sources;
}

// Returns a copy made under the lock. The functions in it are then called without the lock, so a
// slow source blocks nobody and a source may itself call SetSources.
AchievementManager::Sources CurrentSources() {
  std::lock_guard lock(SourcesMutex());
  return StoredSources();
}

using P = AchievementRequiredProperty;

// Builds a challenge with a single tier, so one completion finishes it, and with the daily flag
// that IncrementProgressDailyChallenge checks.
Achievement Daily(const char* id, P property, int gold, int required, const char* title, const char* description) {
  Achievement daily(id, property, gold, 1, required, title, description, {}, true);
  // The base is what a daily challenge asks for; without it its threshold would fall to 0.
  daily.BaseRequiredValue = required;
  return daily;
}

}  // namespace

void AchievementManager::SetSources(Sources sources) {
  std::lock_guard lock(SourcesMutex());
  StoredSources() = std::move(sources);
}

// The record type is registered first, because the lists below are read through it. The stored
// challenges are taken up only when no new draw is due.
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
  // Today's drawn set goes on counting after a restart.
  if (SaveManager::GetString(SaveManager::SaveSettings::DAILY_CHALLENGES) && !NeedToGenerateNewChallenges()) {
    // Text that can't be read leaves no challenges in memory, and GetAllChallenges then draws a
    // new set.
    CurrentDailyChallenges = SaveManager::Deserialize<std::vector<Achievement>>(
        SaveManager::GetString(SaveManager::SaveSettings::DAILY_CHALLENGES));
  }
}

// A source set through SetSources takes the place of the cached title data. Absent or unreadable
// text gives an empty list, not an error.
std::vector<Achievement> AchievementManager::TitleAchievements() {
  const Sources sources = CurrentSources();
  const std::optional<std::string> text =
      sources.titleAchievements ? sources.titleAchievements() : TitleData::GetCached(kAchievementsKey);
  return SaveManager::Deserialize<std::vector<Achievement>>(text).value_or(std::vector<Achievement>{});
}

// Puts every entry at the start of tier 1 with its base value as the threshold. Completed tiers
// and waiting rewards are lost, so this is for fresh lists; CurrentProgress is left as it is.
std::vector<Achievement>& AchievementManager::InitAchivs(std::vector<Achievement>& list) {
  for (Achievement& achievement : list) {
    achievement.InitTierDict(achievement.TotalTiers);
    achievement.CurrentTier = 1;
    achievement.RequiredValue = static_cast<int>(achievement.BaseRequiredValue);
  }
  return list;
}

void AchievementManager::InitAchivs() { InitAchivs(CurrentList); }

// Renews only the tier maps and the reward queues; CurrentTier and the threshold stay, unlike in
// InitAchivs.
void AchievementManager::InitTiers(std::vector<Achievement>& list) {
  for (Achievement& achievement : list) achievement.InitTierDict(achievement.TotalTiers);
}

// With no saved text, the list starts from the title definitions. Saved text that can be read is
// kept and refreshed from them, and unreadable text is put aside in favour of a fresh list. The
// result is not written to the ACHIEVEMENTS key here, so it lasts only once it is saved.
std::vector<Achievement> AchievementManager::GetAllAchievements() {
  Achievement::RegisterType();
  const Sources sources = CurrentSources();
  // A granted request makes the saved list count as absent, so the player begins again from the
  // title definitions.
  const bool rebuild = sources.takeRebuildRequest && sources.takeRebuildRequest();
  const std::vector<Achievement> title = TitleAchievements();
  const std::optional<std::string> saved =
      rebuild ? std::nullopt : SaveManager::GetString(SaveManager::SaveSettings::ACHIEVEMENTS);

  std::vector<Achievement> list;
  if (!saved) {
    list = title;
    InitAchivs(list);
    Helpers::DebugLogWarning("Finished upgrading achivs");
  } else {
    Helpers::DebugLog("GetAllAchievements achivz: " + *saved);
    if (auto read = SaveManager::Deserialize<std::vector<Achievement>>(*saved)) {
      list = std::move(*read);
    } else {
      engine::Log::Error("GetAllAchievements: failed to deserialize achievements from string: " + *saved);
      // Kept aside, never overwritten by the fresh list: support can still restore it.
      if (!SaveManager::GetString(UNREADABLE_KEY)) SaveManager::SetString(UNREADABLE_KEY, *saved);
      SavedListUnreadable = true;
      list = title;
      InitAchivs(list);
    }
    // A saved list of 10 against 12 definitions gets those whose ID it lacks added at the end. The
    // saved entries are not replaced.
    if (list.size() < title.size()) {
      for (const Achievement& definition : title) {
        const bool present =
            std::any_of(list.begin(), list.end(), [&](const Achievement& a) { return a.ID == definition.ID; });
        if (!present) list.push_back(definition);
      }
    }
    // Texts, rewards and the number of tiers follow the title data, so they can change without a
    // new save. Progress, threshold and completed tiers remain the player's own. A saved entry
    // without a definition stays as it was.
    for (const Achievement& definition : title) {
      const auto it = std::find_if(list.begin(), list.end(), [&](const Achievement& a) { return a.ID == definition.ID; });
      if (it == list.end()) continue;
      it->Description = definition.Description;
      it->Title = definition.Title;
      it->RewardCash = static_cast<int>(definition.RewardCash);
      it->RewardGold = static_cast<int>(definition.RewardGold);
      // The definition may have lost tiers since the save: a player on tier 5 of what is now 3
      // goes back to the definition's CurrentTier. Without this, IncrementCurrentTier would return
      // early and queue no reward.
      if (it->CurrentTier > definition.TotalTiers) {
        Helpers::DebugLogWarning("Resetting achievement: curTier: " + std::to_string(static_cast<int>(it->CurrentTier)));
        it->CurrentTier = static_cast<int>(definition.CurrentTier);
      }
      it->TotalTiers = static_cast<int>(definition.TotalTiers);
    }
  }
  // The order is more than display: the IncrementProgress overloads take the first match, so of
  // several fitting entries the one with the most progress gets the event. Entries with equal
  // progress keep their order.
  std::stable_sort(list.begin(), list.end(),
                   [](const Achievement& a, const Achievement& b) { return a.CurrentProgress > b.CurrentProgress; });
  if (list.empty()) engine::Log::Error("GetAllAchievements achivement list is null");
  return list;
}

// The daily challenge is served before the check for a missing entry, so it counts even when the
// list has nothing for this property and game type.
void AchievementManager::IncrementProgress(::GameType gameType, AchievementRequiredProperty property, int amount) {
  const auto it = std::find_if(CurrentList.begin(), CurrentList.end(), [&](const Achievement& a) {
    return a.AchievementType == property && a.GameType == gameType;
  });
  if (const auto daily = DailyPropertyFor(property)) IncrementProgressDailyChallenge(*daily, amount);
  if (it == CurrentList.end()) {
    Helpers::DebugLogWarning("IncrementProgress: cannot find achievement: " + std::string(MemberName(property)));
    return;
  }
  // Debug builds speed up only the achievement list: 3 kills count as 150 here but as 3 in the
  // daily challenge.
  it->IncrementProgress(Helpers::IsDebugBuildThreadSafe() ? amount * 50 : amount);
}

void AchievementManager::IncrementProgress(AchievementRequiredProperty property, const WeaponInfo* weapon) {
  IncrementProgress(property, weapon, 1);
}

// Takes the first entry with the property, whatever its game type or item, and leaves the daily
// challenges alone.
void AchievementManager::IncrementProgress(AchievementRequiredProperty property, int amount) {
  const auto it = std::find_if(CurrentList.begin(), CurrentList.end(),
                               [&](const Achievement& a) { return a.AchievementType == property; });
  if (it != CurrentList.end()) it->IncrementProgress(amount);
}

// The entry must match both the property and the weapon's ID. No match is silently ignored, while
// a null weapon is logged.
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

// When no challenges were drawn or loaded, their stored text stays untouched instead of being
// replaced by an empty set.
void AchievementManager::SaveInstance() const {
  SaveAchievements(CurrentList);
  if (CurrentDailyChallenges) {
    if (const auto text = SaveManager::Serialize(*CurrentDailyChallenges))
      SaveManager::SetString(SaveManager::SaveSettings::DAILY_CHALLENGES, *text);
  }
}

void AchievementManager::SaveAchievements(const std::vector<Achievement>& list) {
  // If the list can't be turned into text, nothing is written and the previous save remains.
  if (const auto text = SaveManager::Serialize(list)) SaveManager::SetString(SaveManager::SaveSettings::ACHIEVEMENTS, *text);
}

void AchievementManager::RegisterResource() {
  engine::Resources::RegisterTextFile(std::string(RESOURCE_NAME), std::string(RESOURCE_FILE));
}

// Replaces the saved achievements with the packaged ones and returns them. CurrentList is not
// changed, so a later SaveInstance writes the old list back unless the caller assigns the result
// first.
std::optional<std::vector<Achievement>> AchievementManager::LoadAchievementsFromResources() {
  Achievement::RegisterType();
  std::optional<std::string> text = SaveManager::LoadData(RESOURCE_NAME, SaveManager::SaveTo::RES);
  if (!text) {
    // Nothing registered under the name yet: the packaged file.
    RegisterResource();
    text = SaveManager::LoadData(RESOURCE_NAME, SaveManager::SaveTo::RES);
  }
  std::optional<std::vector<Achievement>> list = SaveManager::Deserialize<std::vector<Achievement>>(text);
  // A resource that is no list would overwrite the player's progress with nothing to read.
  if (!list) {
    engine::Log::Error("LoadAchievementsFromResources: the resource \"achivs\" holds no achievement list");
    return std::nullopt;
  }
  // Only after the text has proved to be a list does it replace the save.
  SaveManager::SetString(SaveManager::SaveSettings::ACHIEVEMENTS, *text);
  return list;
}

// If any reward waits, entries with rewards move to the front and both groups keep their inner
// order; otherwise the most progress comes first. CurrentList itself is rearranged, so an index or
// reference taken before may now mean another achievement.
void AchievementManager::OrderCompletedOnTop() {
  const bool waiting = std::any_of(CurrentList.begin(), CurrentList.end(),
                                   [](const Achievement& a) { return a.HasUncollectedRewards(); });
  if (waiting) {
    engine::Log::Info("Ordering achievements by uncollected rewards.");
    std::stable_partition(CurrentList.begin(), CurrentList.end(),
                          [](const Achievement& a) { return a.HasUncollectedRewards(); });
  } else {
    engine::Log::Info("Ordering achievements by progress.");
    std::stable_sort(CurrentList.begin(), CurrentList.end(),
                     [](const Achievement& a, const Achievement& b) { return a.CurrentProgress > b.CurrentProgress; });
  }
}

// Two properties lead to the daily kill count, so booking one kill under both with a game type
// counts it twice there. A property not listed has no daily counterpart.
std::optional<AchievementRequiredProperty> AchievementManager::DailyPropertyFor(AchievementRequiredProperty property) {
  switch (property) {
    // A mission books each zombie it kills as KILL_ZOMBIES; the daily kill challenge counts those.
    case P::TOTAL_KILLS:
    case P::KILL_ZOMBIES: return P::DAILY_KILL;
    case P::HEADSHOTS: return P::DAILY_HEADSHOT;
    case P::CASH_EARNED: return P::DAILY_CASH_EARN;
    default: return std::nullopt;
  }
}

// Only GenerateNewDailyChallenges writes the date compared here. A difference of 0 days keeps the
// set and 1 day calls for a new one. A date in the future, as after the clock was set back, never
// gives a positive number and keeps the set too.
bool AchievementManager::NeedToGenerateNewChallenges() {
  const std::string text = SaveManager::GetString(SaveManager::SaveSettings::LAST_DAILY_CHALLENGE_DATE, "");
  // A missing or unreadable date becomes the earliest possible one, so the difference is huge and
  // a new set is drawn.
  const engine::DateTime last = engine::DateTime::Parse(text).value_or(engine::DateTime::MinValue());
  const int days = (engine::DateTime::Now() - last).Days();
  Helpers::DebugLog("NeedToGenerateNewChallenges: total days (test) passed " + std::to_string(days));
  if (days <= 0) {
    Helpers::DebugLog("NeedToGenerateNewChallenges(): Will NOT generate new challneges");
    return false;
  }
  Helpers::DebugLog("NeedToGenerateNewChallenges(): Need to generate new challneges");
  return true;
}

// Makes four draws from a shuffled copy of the six predefined challenges and keeps one per
// property. They form three pairs, so four draws give two or three challenges. Each starts with no
// progress, since the predefined ones are never counted up here.
std::vector<Achievement>& AchievementManager::GenerateNewDailyChallenges() {
  CurrentDailyChallenges.emplace();
  std::vector<Achievement> pool = PredefinedChallenges;
  Extension::Shuffle(pool);
  std::size_t next = 0;
  for (int count = 1; count <= 4 && next < pool.size(); ++count) {
    Achievement& candidate = pool[next++];
    const bool taken = std::any_of(CurrentDailyChallenges->begin(), CurrentDailyChallenges->end(),
                                   [&](const Achievement& a) { return a.AchievementType == candidate.AchievementType; });
    // A refused candidate still uses up one of the four draws; no other is drawn in its place.
    if (taken) {
      Helpers::DebugLog("Will not add daily challenge with property " + std::string(MemberName(candidate.AchievementType)) +
                        ". Already exists");
    } else {
      CurrentDailyChallenges->push_back(candidate);
    }
    Helpers::DebugLog("GenerateNewDailyChallenges: cnt " + std::to_string(count));
  }
  // Date and set are stored together at once, so a restart on the same day finds this set instead
  // of drawing again.
  SaveManager::SetString(SaveManager::SaveSettings::LAST_DAILY_CHALLENGE_DATE, engine::DateTime::Now().ToString());
  if (const auto text = SaveManager::Serialize(*CurrentDailyChallenges))
    SaveManager::SetString(SaveManager::SaveSettings::DAILY_CHALLENGES, *text);
  return *CurrentDailyChallenges;
}

// While the date holds, the set in memory comes before the stored one, because it may contain
// progress not yet saved. The returned reference points into CurrentDailyChallenges, and a new
// draw replaces that vector, so don't keep it across calls.
std::vector<Achievement>& AchievementManager::GetAllChallenges() {
  if (!NeedToGenerateNewChallenges()) {
    if (CurrentDailyChallenges) return *CurrentDailyChallenges;
    if (auto saved = SaveManager::Deserialize<std::vector<Achievement>>(
            SaveManager::GetString(SaveManager::SaveSettings::DAILY_CHALLENGES))) {
      CurrentDailyChallenges = std::move(*saved);
      return *CurrentDailyChallenges;
    }
  }
  return GenerateNewDailyChallenges();
}

// Without a set in memory the event is dropped; nothing is loaded or drawn at this point. One
// challenge at most gets it, as a draw never holds two of the same property.
void AchievementManager::IncrementProgressDailyChallenge(AchievementRequiredProperty property, int amount) {
  if (!CurrentDailyChallenges) return;
  const auto it = std::find_if(CurrentDailyChallenges->begin(), CurrentDailyChallenges->end(),
                               [&](const Achievement& a) { return a.AchievementType == property; });
  if (it != CurrentDailyChallenges->end() && it->IsDailyChallenge) it->IncrementProgress(amount);
}

// Matches the property together with the weapon's ID and always adds 1.
void AchievementManager::IncrementProgressDailyChallenge(AchievementRequiredProperty property, const WeaponInfo* weapon) {
  if (!weapon) {
    engine::Log::Warning(
        "AchievementManager: IncrementProgress() with WeaponInfo argument was called, but no WeaponInfo was passed!");
    return;
  }
  if (!CurrentDailyChallenges) return;
  const auto it = std::find_if(CurrentDailyChallenges->begin(), CurrentDailyChallenges->end(), [&](const Achievement& a) {
    return a.AchievementType == property && a._itemID == weapon->ID;
  });
  if (it != CurrentDailyChallenges->end() && it->IsDailyChallenge) it->IncrementProgress(1);
}

// Counts achievements, not rewards: one with three rewards waiting adds 1. Daily challenges are
// not included.
int AchievementManager::GetUncollectedCount() const {
  return static_cast<int>(std::count_if(CurrentList.begin(), CurrentList.end(),
                                        [](const Achievement& a) { return a.HasUncollectedRewards(); }));
}

}  // namespace Achievements
