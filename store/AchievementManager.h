#pragma once

#include "core/GameType.h"
#include "store/Achievement.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WeaponInfo;

namespace Achievements {

// The player's achievements and daily challenges; one belongs to every player record.
class AchievementManager {
 public:
  // The title data's achievement list text, and the one-off request (after a data-version change)
  // to rebuild from it, ignoring the saved progress. The start-up points them at the backend
  // client; until then the list comes from the title data "achivs" and no rebuild is requested.
  struct Sources {
    std::function<std::optional<std::string>()> titleAchievements;
    // Answers whether a rebuild is requested, and clears the request.
    std::function<bool()> takeRebuildRequest;
  };
  static void SetSources(Sources sources);

  // Creates the six predefined daily challenges and loads the current list.
  AchievementManager();

  std::vector<Achievement> PredefinedChallenges;
  std::vector<Achievement> CurrentList;
  std::optional<std::vector<Achievement>> CurrentDailyChallenges;

  // The saved list (save key "achivs") merged with the title data's definitions, highest
  // progress first; or the title data's list when nothing is saved or a rebuild is requested.
  std::vector<Achievement> GetAllAchievements();
  // Fresh tier maps and queues, tier 1, the base as the first required value.
  static std::vector<Achievement>& InitAchivs(std::vector<Achievement>& list);
  // The same for the current list: every achievement starts again.
  void InitAchivs();
  // Fresh tier maps and queues only; tiers, thresholds and progress stay.
  static void InitTiers(std::vector<Achievement>& list);

  // The first achievement of that property and game type receives the amount (50 times that in
  // debug builds).
  void IncrementProgress(::GameType gameType, AchievementRequiredProperty property, int amount);
  // The first achievement of that property bound to the weapon receives 1.
  void IncrementProgress(AchievementRequiredProperty property, const WeaponInfo* weapon);
  void IncrementProgress(AchievementRequiredProperty property, int amount);
  void IncrementProgress(AchievementRequiredProperty property, const WeaponInfo* weapon, int amount);

  // Stores the current list under "achivs" and the daily set under "daily_chal" (both queued
  // for the push).
  void SaveInstance() const;
  static void SaveAchievements(const std::vector<Achievement>& list);

  // The packaged definitions: the resource "achivs" (the file below the content root).
  static constexpr std::string_view RESOURCE_NAME = "achivs";
  static constexpr std::string_view RESOURCE_FILE = "data/achivs.json";
  // Makes "achivs" name the packaged file.
  static void RegisterResource();
  // The packaged definitions replace the saved list under "achivs" (queued for the push) and are
  // returned; none, with the saved list left as it is, when the resource holds no list.
  static std::optional<std::vector<Achievement>> LoadAchievementsFromResources();
  int GetUncollectedCount() const;
  // With waiting rewards anywhere: those achievements first; else by progress, highest first.
  void OrderCompletedOnTop();

  // A saved "achivs" text that could not be read: it is kept under this key, untouched, and the
  // flag below reports it; the player plays on with a fresh list.
  static constexpr std::string_view UNREADABLE_KEY = "achivs_unreadable";
  bool SavedListUnreadable = false;

  // ---- Daily challenges ----
  // A whole day (device clock) since the last draw.
  static bool NeedToGenerateNewChallenges();
  // Draws two or three challenges of different properties and stamps the day.
  std::vector<Achievement>& GenerateNewDailyChallenges();
  // The saved set of today, else a new draw.
  std::vector<Achievement>& GetAllChallenges();
  void IncrementProgressDailyChallenge(AchievementRequiredProperty property, int amount);
  void IncrementProgressDailyChallenge(AchievementRequiredProperty property, const WeaponInfo* weapon);
  // The daily property a counted event also feeds (kills, headshots, cash earned); none otherwise.
  static std::optional<AchievementRequiredProperty> DailyPropertyFor(AchievementRequiredProperty property);

 private:
  static std::vector<Achievement> TitleAchievements();
};

}  // namespace Achievements
