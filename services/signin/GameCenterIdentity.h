#pragma once

#include <cstdint>
#include <string>

namespace services {

// What the game-centre identity verification hands to the game: the signature covers the
// player id, the bundle id, the timestamp and the salt. Signature and salt are base64url.
struct GameCenterIdentity {
  std::string publicKeyUrl;
  std::uint64_t timestamp = 0;  // Unix milliseconds
  std::string signature;
  std::string salt;
  std::string playerId;
  std::string alias;
  std::string bundleId;
};

}  // namespace services
