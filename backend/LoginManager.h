#pragma once

#include "core/Singleton.h"

#include <string>

namespace services {
class GameCenterSignIn;
class GameServicesSignIn;
struct GameCenterIdentity;
struct GameCenterSignInSettings;
struct GameServicesSignInSettings;
}  // namespace services

// Talks to the Android game-services sign-in and the iOS game-centre identity and hands their
// results to the backend client.
class LoginManager : public Singleton<LoginManager> {
 public:
  // The Android game-services client has been configured.
  bool wasInit = false;

  void InitalizePGS();
  void AuthenticatePGS();
  void ContinueGoogleLogin();
  void LoginGC();
  void OnLocalAuthenticateResult(bool success);
  void OnSucceeded(const std::string& publicKeyUrl, std::uint64_t timestamp, const std::string& signature,
                   const std::string& salt, const std::string& playerId, const std::string& alias,
                   const std::string& bundleId);
  void OnFailed(const std::string& reason);

  void Start() override;

  // The platforms' sign-ins, one each for the process.
  static services::GameServicesSignIn& GameServices();
  static services::GameCenterSignIn& GameCenter();
  // Replaces a platform's sign-in with one of these settings (tests pose as a given device).
  static void ResetGameServices(const services::GameServicesSignInSettings& settings);
  static void ResetGameCenter(const services::GameCenterSignInSettings& settings);

 private:
  void ShowGameCenterFailure();
};
