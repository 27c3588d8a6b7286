#pragma once

#include <string_view>

namespace services {

// What client and server agree on: each operation is POST kOperationPrefix + its name with a
// JSON object body; a success answers 200 with {"data": {...}}, a failure answers with
// {"error": CloudError}. Operations of a logged-in player carry the session in kSessionHeader.
struct CloudProtocol {
  static constexpr std::string_view kOperationPrefix = "/client/";
  static constexpr std::string_view kSessionHeader = "X-Ashfang-Session";
  static constexpr std::string_view kTitleHeader = "X-Ashfang-Title";
  // Answers a form POST "chk_conn" = "y" with a text holding "200".
  static constexpr std::string_view kConnectivityPath = "/check";

  // What the game sends at most per user-data update.
  static constexpr int kMaxUpdateKeys = 18;

  static constexpr std::string_view kLoginWithEmail = "LoginWithEmail";
  // Answers exactly what LoginWithEmail answers, from a token that an e-mail login or a
  // registration with "remember" set gave out as "loginToken".
  static constexpr std::string_view kLoginWithLoginToken = "LoginWithLoginToken";
  static constexpr std::string_view kLoginWithCustomId = "LoginWithCustomId";
  static constexpr std::string_view kLoginWithGoogleServerAuthCode = "LoginWithGoogleServerAuthCode";
  static constexpr std::string_view kLoginWithGameCenter = "LoginWithGameCenter";
  static constexpr std::string_view kRegister = "Register";
  static constexpr std::string_view kSendAccountRecoveryEmail = "SendAccountRecoveryEmail";
  static constexpr std::string_view kGetTitleData = "GetTitleData";
  static constexpr std::string_view kGetUserData = "GetUserData";
  static constexpr std::string_view kUpdateUserData = "UpdateUserData";
  static constexpr std::string_view kGetUserReadOnlyData = "GetUserReadOnlyData";
  static constexpr std::string_view kGetAccountInfo = "GetAccountInfo";
  static constexpr std::string_view kUpdateUserTitleDisplayName = "UpdateUserTitleDisplayName";
  static constexpr std::string_view kExecuteFunction = "ExecuteFunction";
  static constexpr std::string_view kGetFriendsList = "GetFriendsList";
  static constexpr std::string_view kAddFriend = "AddFriend";
  static constexpr std::string_view kRemoveFriend = "RemoveFriend";
  static constexpr std::string_view kUpdatePlayerStatistics = "UpdatePlayerStatistics";
  static constexpr std::string_view kGetPlayerStatistics = "GetPlayerStatistics";
  static constexpr std::string_view kGetLeaderboard = "GetLeaderboard";
  static constexpr std::string_view kGetLeaderboardAroundPlayer = "GetLeaderboardAroundPlayer";
  static constexpr std::string_view kGetFriendLeaderboard = "GetFriendLeaderboard";
  static constexpr std::string_view kGetFriendLeaderboardAroundPlayer = "GetFriendLeaderboardAroundPlayer";
  static constexpr std::string_view kReportPlayer = "ReportPlayer";
  static constexpr std::string_view kGetServiceTicket = "GetServiceTicket";
  // Ends the session it carries; {"loginToken": ...} ends that remembered login too.
  static constexpr std::string_view kLogout = "Logout";
};

}  // namespace services
