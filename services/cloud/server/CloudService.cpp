#include "services/cloud/server/CloudService.h"

#include "engine/Log.h"
#include "services/cloud/CloudProtocol.h"
#include "services/cloud/server/AccountOperations.h"
#include "services/cloud/server/FriendOperations.h"
#include "services/cloud/server/PlayerDataOperations.h"
#include "services/cloud/server/ServerFunctions.h"

namespace services {
namespace {

using Json = nlohmann::json;
using P = CloudProtocol;

constexpr int kMaxJsonDepth = 32;

// Rejects deep nesting before the parser sees it: bodies are flat, and depth costs stack.
bool DepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > maxDepth) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

CloudService::CloudService(CloudServerSettings settings, CloudStore& store)
    : settings_(std::move(settings)),
      store_(store),
      hasher_(settings_.passwordOpsLimit, settings_.passwordMemLimit, settings_.maxConcurrentPasswordHashes,
              settings_.maxWaitingPasswordHashes),
      throttle_(settings_.throttle),
      outbox_(settings_.outboxPath) {
  const std::pair<std::string_view, Operation> table[] = {
      {P::kLoginWithEmail, &AccountOperations::LoginWithEmail},
      {P::kLoginWithLoginToken, &AccountOperations::LoginWithLoginToken},
      {P::kLoginWithCustomId, &AccountOperations::LoginWithCustomId},
      {P::kLoginWithGoogleServerAuthCode, &AccountOperations::LoginWithGoogleServerAuthCode},
      {P::kLoginWithGameCenter, &AccountOperations::LoginWithGameCenter},
      {P::kRegister, &AccountOperations::Register},
      {P::kSendAccountRecoveryEmail, &AccountOperations::SendAccountRecoveryEmail},
      {P::kGetAccountInfo, &AccountOperations::GetAccountInfo},
      {P::kUpdateUserTitleDisplayName, &AccountOperations::UpdateUserTitleDisplayName},
      {P::kGetServiceTicket, &AccountOperations::GetServiceTicket},
      {P::kLogout, &AccountOperations::Logout},
      {P::kGetTitleData, &PlayerDataOperations::GetTitleData},
      {P::kGetUserData, &PlayerDataOperations::GetUserData},
      {P::kUpdateUserData, &PlayerDataOperations::UpdateUserData},
      {P::kGetUserReadOnlyData, &PlayerDataOperations::GetUserReadOnlyData},
      {P::kUpdatePlayerStatistics, &PlayerDataOperations::UpdatePlayerStatistics},
      {P::kGetPlayerStatistics, &PlayerDataOperations::GetPlayerStatistics},
      {P::kGetLeaderboard, &PlayerDataOperations::GetLeaderboard},
      {P::kGetLeaderboardAroundPlayer, &PlayerDataOperations::GetLeaderboardAroundPlayer},
      {P::kGetFriendLeaderboard, &PlayerDataOperations::GetFriendLeaderboard},
      {P::kGetFriendLeaderboardAroundPlayer, &PlayerDataOperations::GetFriendLeaderboardAroundPlayer},
      {P::kReportPlayer, &PlayerDataOperations::ReportPlayer},
      {P::kGetFriendsList, &FriendOperations::GetFriendsList},
      {P::kAddFriend, &FriendOperations::AddFriend},
      {P::kRemoveFriend, &FriendOperations::RemoveFriend},
      {P::kExecuteFunction, &ServerFunctions::Execute},
  };
  for (const auto& [name, operation] : table) operations_.emplace(std::string(name), operation);
}

CloudService::Answer CloudService::ErrorAnswer(const CloudError& error) {
  return {CloudError::HttpStatusOf(error.code), Dump(Json{{"error", error.ToJson()}})};
}

CloudService::Answer CloudService::Handle(std::string_view operation, const std::string& body,
                                          const std::string& sessionTicket, const std::string& remoteAddress,
                                          const std::string& titleId) {
  const auto it = operations_.find(std::string(operation));
  if (it == operations_.end())
    return ErrorAnswer(CloudError::Make(CloudErrorCode::NotFound, "The backend has no operation of that name"));
  if (!settings_.titleId.empty() && titleId != settings_.titleId)
    return ErrorAnswer(CloudError::Make(CloudErrorCode::AccessDenied, "This backend serves another title"));
  if (body.size() > settings_.limits.maxBodyBytes)
    return ErrorAnswer(CloudError::Make(CloudErrorCode::PayloadTooLarge, "The request body is too large"));
  if (!DepthWithin(body, kMaxJsonDepth))
    return ErrorAnswer(CloudError::Make(CloudErrorCode::MalformedRequest, "The request body is nested too deeply"));
  const Json json = body.empty() ? Json::object() : Json::parse(body, nullptr, false);
  if (!json.is_object())
    return ErrorAnswer(CloudError::Make(CloudErrorCode::MalformedRequest, "The request body must be a JSON object"));

  OperationReply reply;
  try {
    RequestContext context(*this, json, sessionTicket, remoteAddress);
    reply = it->second(context);
  } catch (const std::exception& e) {
    engine::Log::Error("Cloud operation " + std::string(operation) + " failed: " + e.what());
    reply = OperationReply::Fail(CloudErrorCode::InternalError, "The backend failed to answer the request");
  }
  if (reply.error) return ErrorAnswer(*reply.error);
  Json envelope = Json::object();
  envelope["data"] = std::move(reply.data);
  return {200, Dump(envelope)};
}

}  // namespace services
