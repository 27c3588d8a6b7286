#pragma once

#include "services/cloud/server/RequestContext.h"

namespace services {

// Title data, the caller's user and read-only data, statistics, leaderboards and reports.
// Each acts on the caller's own data; leaderboards show only ids, names, values and places.
class PlayerDataOperations {
 public:
  static OperationReply GetTitleData(RequestContext& context);
  static OperationReply GetUserData(RequestContext& context);
  static OperationReply UpdateUserData(RequestContext& context);
  static OperationReply GetUserReadOnlyData(RequestContext& context);
  static OperationReply UpdatePlayerStatistics(RequestContext& context);
  static OperationReply GetPlayerStatistics(RequestContext& context);
  static OperationReply GetLeaderboard(RequestContext& context);
  static OperationReply GetLeaderboardAroundPlayer(RequestContext& context);
  static OperationReply GetFriendLeaderboard(RequestContext& context);
  static OperationReply GetFriendLeaderboardAroundPlayer(RequestContext& context);
  static OperationReply ReportPlayer(RequestContext& context);

  // Statistics the backend computes itself, which no client may set.
  static bool IsServerStatistic(const std::string& name);
  static nlohmann::json EntriesJson(const std::vector<StatisticEntry>& entries);
};

}  // namespace services
