#pragma once

#include <string>
#include <string_view>

#include "services/signin/GameCenterIdentity.h"

namespace services {

// Ed25519 signatures over a game-centre identity. The stand-in signs with a key made from a
// seed; the backend holds only the public key.
class GameCenterVerifier {
 public:
  // Raw 32-byte public key of the key made from a 32-byte seed; empty for a bad seed.
  static std::string PublicKeyFromSeed(std::string_view seed);
  // Fills `identity.signature` from the other fields; false for a bad seed.
  static bool Sign(GameCenterIdentity& identity, std::string_view seed);
  static bool Verify(const GameCenterIdentity& identity, std::string_view publicKey);
};

}  // namespace services
