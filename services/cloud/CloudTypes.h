#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

using CloudStringMap = std::map<std::string, std::string>;

// The session ticket of a login stays inside the client; the game sees who logged in, and,
// when the login asked to be remembered, the login token to keep in place of the password.
struct LoginResult {
  std::string playerId;
  bool newlyCreated = false;
  std::string loginToken;             // empty unless asked for
  std::int64_t loginTokenExpires = 0;  // Unix seconds
};

struct AccountInfo {
  std::string playerId;
  std::string displayName;
  std::string username;
  std::int64_t created = 0;  // Unix seconds
};

struct FunctionLogLine {
  std::string level;
  std::string message;
  nlohmann::json data;
};

struct FunctionResult {
  std::string functionName;
  nlohmann::json functionResult;  // what the function returned, e.g. {"result": {...}}
  std::vector<FunctionLogLine> logs;
};

struct FriendInfo {
  std::string playerId;
  std::string displayName;
};

struct LeaderboardEntry {
  std::string playerId;
  std::string displayName;
  std::int64_t value = 0;
  int position = 0;  // 0-based
};

struct ServiceTicketResult {
  std::string ticket;
  std::int64_t expiresAt = 0;  // Unix seconds
};

// The identity-verification values of the iOS game centre.
struct GameCenterLoginRequest {
  std::string playerId;
  std::string publicKeyUrl;
  std::string signature;
  std::string salt;
  std::uint64_t timestamp = 0;  // Unix milliseconds
  std::string bundleId;
};

}  // namespace services
