#include "services/signin/GameServicesSignIn.h"

#include "services/common/ServiceTicket.h"
#include "services/signin/GameServicesAuthCode.h"

namespace services {

GameServicesSignIn::GameServicesSignIn(GameServicesSignInSettings settings)
    : settings_(std::move(settings)) {}

void GameServicesSignIn::Configure() { configured_ = true; }

const std::string& GameServicesSignIn::UserName() const {
  static const std::string none;
  return signedIn_ ? settings_.alias : none;
}

void GameServicesSignIn::SignIn(const std::function<void(const GameServicesSignInResult&)>& done) {
  GameServicesSignInResult result;
  if (!configured_) {
    result.status = "NOT_CONFIGURED";
  } else if (!settings_.available || settings_.playerId.empty()) {
    result.status = "CANCELED";
  } else {
    signedIn_ = true;
    result.success = true;
    result.status = "SUCCESS";
    result.userName = settings_.alias;
    result.serverAuthCode = RequestServerAuthCode();
  }
  if (done) done(result);
}

std::string GameServicesSignIn::RequestServerAuthCode() const {
  if (!signedIn_) return {};
  return GameServicesAuthCode::Issue(settings_.playerId, settings_.alias, settings_.secret,
                                     ServiceTicket::NowUnix(), settings_.codeLifetimeSeconds);
}

}  // namespace services
