#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"
#include "services/cloud/CloudTypes.h"

#include <string>
#include <string_view>
#include <vector>

class UILeaderboard;

// Chooses the leaderboard request of the panel in use: the global, country or friends board
// of the score statistic, from a position or around the player.
class LeaderboardManager : public Singleton<LeaderboardManager> {
 public:
  static constexpr std::string_view STAT_MAIN = "ps";
  static constexpr int MAX_RESULTS = 25;

  engine::Ref<UILeaderboard> leaderboardMain;
  engine::Ref<UILeaderboard> ActiveLeaderBoardObj;

  void ActivateMainLeaderboard();
  void HideLeaderboard();
  void ShowLeaderboard(int type);
  static std::string GetCountryPrefix(std::string_view statName);
  // The entries of shown friends and of the player himself, in order; matched by backend id,
  // since display names need not be unique.
  static std::vector<services::LeaderboardEntry> GetLeaderboardWithFriends(
      const std::vector<services::LeaderboardEntry>& entries);
};
