#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services {

struct GameServicesAuthClaims {
  std::string playerId;
  std::string alias;
  std::int64_t expiresAt = 0;  // Unix seconds
  std::string nonce;           // makes each code single-use at the backend
};

// The server authorisation code of the Android game-services stand-in: a short-lived,
// HMAC-signed statement of the signed-in player that the backend checks with the shared
// secret. Text form: "gs1." + base64url(JSON) + "." + base64url(HMAC-SHA256).
class GameServicesAuthCode {
 public:
  // Empty when the secret or the player id is empty.
  static std::string Issue(std::string_view playerId, std::string_view alias, std::string_view secret,
                           std::int64_t nowUnix, std::int64_t lifetimeSeconds);
  static std::optional<GameServicesAuthClaims> Verify(std::string_view code, std::string_view secret,
                                                      std::int64_t nowUnix);
};

}  // namespace services
