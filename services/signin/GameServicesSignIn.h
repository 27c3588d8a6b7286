#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/signin/SignInDefaults.h"

namespace services {

struct GameServicesSignInSettings {
  std::string playerId = "gs-local-player";
  std::string alias = "LocalPlayer";
  // Shared with the backend, which checks the codes' signatures with it.
  std::string secret = std::string(SignInDefaults::kGameServicesSecret);
  // False makes every sign-in fail, as on a device without the services.
  bool available = true;
  std::int64_t codeLifetimeSeconds = 300;
};

struct GameServicesSignInResult {
  bool success = false;
  std::string status;  // "SUCCESS", "CANCELED" or "NOT_CONFIGURED"
  std::string userName;
  std::string serverAuthCode;
};

// Local stand-in for the Android game-services sign-in: it signs in the local player named
// by the settings and hands out server authorisation codes the backend can verify. Results
// are delivered at once on the calling thread, as the platform delivers them on the main one.
class GameServicesSignIn {
 public:
  explicit GameServicesSignIn(GameServicesSignInSettings settings = {});

  void Configure();
  bool IsConfigured() const { return configured_; }
  bool IsSignedIn() const { return signedIn_; }
  const std::string& UserName() const;

  void SignIn(const std::function<void(const GameServicesSignInResult&)>& done);
  void SignOut() { signedIn_ = false; }
  // A fresh single-use code for the signed-in player; empty when nobody is signed in.
  std::string RequestServerAuthCode() const;

 private:
  GameServicesSignInSettings settings_;
  bool configured_ = false;
  bool signedIn_ = false;
};

}  // namespace services
