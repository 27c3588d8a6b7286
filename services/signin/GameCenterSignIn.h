#pragma once

#include <functional>
#include <string>

#include "services/signin/GameCenterIdentity.h"
#include "services/signin/SignInDefaults.h"

namespace services {

struct GameCenterSignInSettings {
  std::string playerId = "G:local-player";
  std::string alias = "LocalPlayer";
  std::string bundleId = std::string(SignInDefaults::kGameCenterBundleId);
  std::string publicKeyUrl = std::string(SignInDefaults::kGameCenterPublicKeyUrl);
  // Hex of the 32-byte seed of the signing key; the backend holds the matching public key.
  std::string signingSeedHex = std::string(SignInDefaults::kGameCenterSeedHex);
  // False makes authentication fail, as for a player who refuses it.
  bool available = true;
};

// Local stand-in for the iOS game-centre identity: it authenticates the local player named
// by the settings and produces the identity-verification values (public-key address,
// timestamp, signature, salt) that the backend checks. Callbacks run at once on the caller.
class GameCenterSignIn {
 public:
  explicit GameCenterSignIn(GameCenterSignInSettings settings = {});

  bool IsAuthenticated() const { return authenticated_; }
  void Authenticate(const std::function<void(bool)>& done);
  void GenerateIdentity(const std::function<void(const GameCenterIdentity&)>& onSucceeded,
                        const std::function<void(const std::string& reason)>& onFailed) const;

 private:
  GameCenterSignInSettings settings_;
  bool authenticated_ = false;
};

}  // namespace services
