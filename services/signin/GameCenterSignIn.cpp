#include "services/signin/GameCenterSignIn.h"

#include <chrono>

#include "services/common/Crypto.h"
#include "services/signin/GameCenterVerifier.h"

namespace services {

GameCenterSignIn::GameCenterSignIn(GameCenterSignInSettings settings) : settings_(std::move(settings)) {}

void GameCenterSignIn::Authenticate(const std::function<void(bool)>& done) {
  authenticated_ = settings_.available && !settings_.playerId.empty();
  if (done) done(authenticated_);
}

void GameCenterSignIn::GenerateIdentity(
    const std::function<void(const GameCenterIdentity&)>& onSucceeded,
    const std::function<void(const std::string& reason)>& onFailed) const {
  if (!authenticated_) {
    if (onFailed) onFailed("The local player is not authenticated");
    return;
  }
  GameCenterIdentity identity;
  identity.publicKeyUrl = settings_.publicKeyUrl;
  identity.timestamp = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::system_clock::now().time_since_epoch())
          .count());
  identity.salt = Crypto::RandomToken(16);
  identity.playerId = settings_.playerId;
  identity.alias = settings_.alias;
  identity.bundleId = settings_.bundleId;
  const auto seed = Crypto::FromHex(settings_.signingSeedHex);
  if (!seed || !GameCenterVerifier::Sign(identity, *seed)) {
    if (onFailed) onFailed("The identity signature could not be made");
    return;
  }
  if (onSucceeded) onSucceeded(identity);
}

}  // namespace services
