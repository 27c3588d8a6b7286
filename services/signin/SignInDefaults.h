#pragma once

#include <string_view>

namespace services {

// Development values shared by the local sign-in stand-ins and the backend, so that a fresh
// checkout signs in end to end. Both sides read them through settings, and the backend
// warns at start-up while either is still in use: a deployment sets its own.
struct SignInDefaults {
  static constexpr std::string_view kGameServicesSecret = "ashfang-dev-game-services-secret";
  // Seed of the Ed25519 key the game-centre stand-in signs with (64 hex digits).
  static constexpr std::string_view kGameCenterSeedHex =
      "61736866616e672d6465762d67616d652d63656e7472652d7369676e2d6b6579";
  static constexpr std::string_view kGameCenterPublicKeyUrl = "local://game-centre/public-key";
  static constexpr std::string_view kGameCenterBundleId = "com.ashfang.game";
};

}  // namespace services
