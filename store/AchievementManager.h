#pragma once

#include "core/GameType.h"
#include "store/Achievement.h"

#include <functional>
#include <optional>
#include <string>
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

  // The first achievement of that property and game type receives the amount (50 times that in
  // debug builds).
  void IncrementProgress(::GameType gameType, AchievementRequiredProperty property, int amount);
  // The first achievement of that property bound to the weapon receives 1.
  void IncrementProgress(AchievementRequiredProperty property, const WeaponInfo* weapon);
  void IncrementProgress(AchievementRequiredProperty property, int amount);
  void IncrementProgress(AchievementRequiredProperty property, const WeaponInfo* weapon, int amount);

  // Stores the current list under "achivs" (queued for the push).
  void SaveInstance() const;
  int GetUncollectedCount() const;

 private:
  static std::vector<Achievement> TitleAchievements();
};

}  // namespace Achievements
