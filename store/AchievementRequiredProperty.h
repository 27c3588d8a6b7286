#pragma once

#include <string_view>

namespace Achievements {

// The kind of event an achievement counts.
enum class AchievementRequiredProperty {
  KILL_USING_WEAPON = 0,
  COMPLETE_MISSIONS = 1,
  UPGRADE_WEAPON_TO_LVL = 2,
  HEADSHOT_USING_WEAPON = 3,
  CASH_EARNED = 4,
  HEADSHOTS = 5,
  TOTAL_KILLS = 6,
  TOTAL_MISSIONS = 7,
  DAILY_KILL = 8,
  DAILY_HEADSHOT = 9,
  DAILY_CASH_EARN = 10,
  KILL_ZOMBIES = 11,
  KILL_ENEMIES = 12,
};

// The member's name ("KILL_ZOMBIES"); "UNKNOWN" for a value outside the list.
std::string_view MemberName(AchievementRequiredProperty property);

}  // namespace Achievements
