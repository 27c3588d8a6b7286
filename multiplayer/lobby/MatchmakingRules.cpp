/*
 * Decides which rooms an automatic join may enter, what follows a failure, which modes a level
 * opens and which template a new room uses. The functions keep no state: attempts, levels and the
 * random draw come from the caller, so the same input gives the same answer. The attempt count
 * links UsesWindow, WindowFor and DecideAfterFailure, which have to agree on MAX_ATTEMPTS.
 */
#include "multiplayer/lobby/MatchmakingRules.h"

#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"

#include <algorithm>

namespace MatchmakingRules {

// Level 10 gives 7 and 13 at no attempts, admitting 8 to 12, and 5 and 15 at two, admitting 6 to
// 14. Level 2 at no attempts gives 0 and 5.
LevelWindow WindowFor(int level, int attempts) {
  return {std::max(0, level - (attempts + 3)), level + attempts + 3};
}

bool UsesWindow(bool useSkill, int attempts) { return useSkill && attempts >= 0 && attempts < MAX_ATTEMPTS; }

std::string BuildLobbyFilter(MultiplayerGameMode mode, int level, int attempts, bool useSkill) {
  const std::string m = std::to_string(static_cast<int>(mode));
  // Without the window any C2 value passes; mode and C3 still have to match.
  if (!UsesWindow(useSkill, attempts)) return "( C1 = " + m + " AND C3 = 0 )";
  const LevelWindow window = WindowFor(level, attempts);
  return "( C1 = " + m + " AND C2 > " + std::to_string(window.low) + " AND C2 < " + std::to_string(window.high) +
         " AND C3 = 0 )";
}

AfterFailure DecideAfterFailure(bool automatic, int attempts) {
  if (!automatic) return AfterFailure::CountOnly;
  return attempts < MAX_ATTEMPTS ? AfterFailure::Retry : AfterFailure::CreateNew;
}

// The caller's vector is left sorted. Integer division drops the half: 4 and 7 give 5. An empty
// list gives 0.
int GetMedian(std::vector<int>& values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  if (n % 2 == 1) return values[n / 2];
  return (values[n / 2 - 1] + values[n / 2]) / 2;
}

int MedianLevel(const std::vector<services::rooms::RoomMember>& players) {
  std::vector<int> levels;
  for (const services::rooms::RoomMember& player : players) {
    const services::rooms::Value* value = services::rooms::FindProperty(player.properties, CustomProperties::PLAYER_LVL);
    // Only a level stored as text counts; a property of another type is skipped like a missing
    // one. Texts "3", "" and "8" give 5.
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    if (!text || text->empty()) continue;
    if (const std::optional<int> level = MatchOptions::AsInt(value)) levels.push_back(*level);
  }
  return levels.empty() ? 1 : GetMedian(levels);
}

std::optional<int> RequiredLevel(MultiplayerGameMode mode) {
  if (mode == MultiplayerGameMode::TEAM_SURVIVAL_PVE_PVP) return 5;
  if (mode == MultiplayerGameMode::CAPTURE_THE_FLAG) return 10;
  return std::nullopt;
}

bool IsLocked(MultiplayerGameMode mode, int level, int& needed) {
  const std::optional<int> required = RequiredLevel(mode);
  // Reaching the required level is enough: level 5 opens a mode that needs 5.
  if (required && level < *required) {
    needed = *required;
    return true;
  }
  needed = 0;
  return false;
}

std::optional<std::size_t> PickTemplate(const std::vector<services::rooms::RoomOptions>& templates,
                                        MultiplayerGameMode mode, const std::string& lastMap,
                                        const std::function<int(int count)>& draw) {
  std::vector<std::size_t> candidates;
  bool otherMap = false;
  for (std::size_t i = 0; i < templates.size(); ++i) {
    const auto mapOf = [&](std::size_t t) { return MatchOptions::AsText(services::rooms::FindProperty(templates[t].properties, CustomProperties::MAP)); };
    if (MatchOptions::AsInt(services::rooms::FindProperty(templates[i].properties, CustomProperties::GAMEMODE)) !=
        static_cast<int>(mode))
      continue;
    candidates.push_back(i);
    if (mapOf(i) != lastMap) otherMap = true;
  }
  if (candidates.empty()) return std::nullopt;
  const auto pick = [&] {
    // The draw picks a position among the candidates, not a template index: with candidates 2, 5
    // and 7, a draw of 1 returns 5. Clamping keeps an out-of-range draw inside the list.
    const int at = std::clamp(draw(static_cast<int>(candidates.size())), 0, static_cast<int>(candidates.size()) - 1);
    return candidates[static_cast<std::size_t>(at)];
  };
  std::size_t chosen = pick();
  // With only the last map among the candidates the draw would never end.
  if (!lastMap.empty() && otherMap) {
    // Ends only if draw eventually yields a candidate with another map, so it must not return a
    // constant.
    while (MatchOptions::AsText(services::rooms::FindProperty(templates[chosen].properties, CustomProperties::MAP)) ==
           lastMap)
      chosen = pick();
  }
  return chosen;
}

}  // namespace MatchmakingRules
