/*
 * Runs the two platform sign-ins and starts the matching backend login. For Google,
 * AuthenticatePGS gets a server code and ContinueGoogleLogin passes control to CloudManager. For
 * Game Center, LoginGC leads through OnLocalAuthenticateResult and GameCenterSignature to
 * OnSucceeded or OnFailed. A login starts only in the init scene, and only for the type the player
 * chose or has stored. The sign-in objects are shared by the whole process, while their results
 * are kept in CloudManager.
 */
#include "backend/LoginManager.h"

#include "backend/BackendFront.h"
#include "backend/CloudManager.h"
#include "backend/GameCenterSignature.h"
#include "core/Helpers.h"
#include "core/text/LocMan.h"
#include "engine/Log.h"
#include "services/signin/GameCenterSignIn.h"
#include "services/signin/GameServicesSignIn.h"

#include <memory>
#include <mutex>

namespace {

// The mutex guards the two pointers, not the objects: GameServices() and GameCenter() hand out
// references that are used after the lock is released. A pointer stays null until first use or a
// reset.
struct Platforms {
  std::mutex mutex;
  std::unique_ptr<services::GameServicesSignIn> gameServices;
  std::unique_ptr<services::GameCenterSignIn> gameCenter;
};

Platforms& PlatformState() {
  static Platforms platforms;
  return platforms;
}

void ShowNotice(const char* messageKey) {
  BackendFront::Current().ShowPopupNotice(BackendFront::POPUP_NOTICE, LocMan::Get(messageKey), LocMan::Get("UI_TITLE_ERROR"),
                                          true);
}

// The found flag matters, since stored starts as Login: without it, an empty store would count as
// a stored Login. With Guest chosen now and Google stored, both of these types pass.
bool ChoseOrStored(const CloudManager& cloud, LoginType type) {
  LoginType stored = LoginType::Login;
  const bool found = cloud.GetLoginType(stored);
  return cloud.LoginChoice == type || (found && stored == type);
}

}  // namespace

services::GameServicesSignIn& LoginManager::GameServices() {
  Platforms& p = PlatformState();
  std::lock_guard lock(p.mutex);
  if (!p.gameServices) p.gameServices = std::make_unique<services::GameServicesSignIn>();
  return *p.gameServices;
}

services::GameCenterSignIn& LoginManager::GameCenter() {
  Platforms& p = PlatformState();
  std::lock_guard lock(p.mutex);
  if (!p.gameCenter) p.gameCenter = std::make_unique<services::GameCenterSignIn>();
  return *p.gameCenter;
}

void LoginManager::ResetGameServices(const services::GameServicesSignInSettings& settings) {
  Platforms& p = PlatformState();
  std::lock_guard lock(p.mutex);
  p.gameServices = std::make_unique<services::GameServicesSignIn>(settings);
}

void LoginManager::ResetGameCenter(const services::GameCenterSignInSettings& settings) {
  Platforms& p = PlatformState();
  std::lock_guard lock(p.mutex);
  p.gameCenter = std::make_unique<services::GameCenterSignIn>(settings);
}

void LoginManager::Start() { InitalizePGS(); }

// wasInit is set last, after Configure() returns, and keeps AuthenticatePGS from configuring a
// second time.
void LoginManager::InitalizePGS() {
  GameServices().Configure();
  engine::Log::Info("InitalizePGS: init done");
  wasInit = true;
}

// Outside the init scene this only loads that scene; the sign-in has to be requested again from
// there.
void LoginManager::AuthenticatePGS() {
  if (!BackendFront::Current().IsInitScene()) {
    BackendFront::Current().LoadInitScene();
    return;
  }
  if (!wasInit) InitalizePGS();
  CloudManager* cloud = CloudManager::Live();
  if (!cloud) return;
  services::GameServicesSignIn& platform = GameServices();
  if (platform.IsSignedIn()) {
    // Codes are single-use, so a signed-in player without one asks for a fresh one; with none
    // to be had the sign-in has failed, rather than going back and forth with the login.
    if (cloud->ServerAuthCode.empty()) cloud->ServerAuthCode = platform.RequestServerAuthCode();
    if (cloud->ServerAuthCode.empty()) {
      engine::Log::Error("AuthenticatePGS error: no server authorisation code");
      ShowNotice("UI_AUTH_PGS_FAIL");
      return;
    }
    ContinueGoogleLogin();
    return;
  }
  // The answer may arrive after this object or the cloud client has gone, so the callback holds a
  // Ref and looks both up again.
  engine::Ref<LoginManager> self(this);
  platform.SignIn([self](const services::GameServicesSignInResult& result) {
    LoginManager* manager = self.Get();
    CloudManager* cloud = CloudManager::Live();
    if (!manager || !cloud) return;
    if (!result.success || result.serverAuthCode.empty()) {
      engine::Log::Error("AuthenticatePGS error: " + (result.status.empty() ? std::string("FAILED") : result.status));
      ShowNotice("UI_AUTH_PGS_FAIL");
      return;
    }
    cloud->GameServicesPlayerName = result.userName;
    cloud->ServerAuthCode = result.serverAuthCode;
    manager->ContinueGoogleLogin();
  });
}

// The scene is checked again because it may have changed while the sign-in was waiting for its
// answer.
void LoginManager::ContinueGoogleLogin() {
  if (!BackendFront::Current().IsInitScene()) return;
  CloudManager* cloud = CloudManager::Live();
  if (!cloud) return;
  engine::Log::Info("ContinueGoogleLogin: " + cloud->GameServicesPlayerName);
  if (ChoseOrStored(*cloud, LoginType::Google)) cloud->LoginGooglePlayCoroutine();
}

void LoginManager::LoginGC() {
  if (!BackendFront::Current().IsInitScene()) {
    BackendFront::Current().LoadInitScene();
    return;
  }
  if (CloudManager* cloud = CloudManager::Live()) cloud->ShowProgressPopup();
  engine::Ref<LoginManager> self(this);
  services::GameCenterSignIn& platform = GameCenter();
  if (platform.IsAuthenticated()) {
    engine::Log::Info("LoginGC: user authenticated");
    OnLocalAuthenticateResult(true);
    return;
  }
  engine::Log::Info("LoginGC: user NOT authenticated");
  platform.Authenticate([self](bool success) {
    if (LoginManager* manager = self.Get()) manager->OnLocalAuthenticateResult(success);
  });
}

void LoginManager::OnLocalAuthenticateResult(bool success) {
  if (!success) {
    engine::Log::Error("LocalAuthentificate failed.");
    ShowGameCenterFailure();
    return;
  }
  engine::Ref<LoginManager> self(this);
  // Off iOS this fails at once, so the failure notice appears before Generate returns.
  GameCenterSignature::Generate(
      [self](const services::GameCenterIdentity& id) {
        if (LoginManager* manager = self.Get())
          manager->OnSucceeded(id.publicKeyUrl, id.timestamp, id.signature, id.salt, id.playerId, id.alias,
                               id.bundleId);
      },
      [self](const std::string& reason) {
        if (LoginManager* manager = self.Get()) manager->OnFailed(reason);
      });
}

void LoginManager::OnSucceeded(const std::string& publicKeyUrl, std::uint64_t timestamp, const std::string& signature,
                               const std::string& salt, const std::string& playerId, const std::string& alias,
                               const std::string& bundleId) {
  CloudManager* cloud = CloudManager::Live();
  if (!cloud) return;
  cloud->GCPlayerID = playerId;
  cloud->GameServicesPlayerName = alias;
  // The braces fill by position and differ from this method's order: the player ID comes first and
  // the timestamp follows the salt. Several neighbours are strings, so a swap would still compile.
  cloud->SetGameCenterIdentity({playerId, publicKeyUrl, signature, salt, timestamp, bundleId});
  engine::Log::Info("GameCenter player: " + playerId + " alias: " + alias);
  // The identity above is stored even when no login starts here, and it has to be in place before
  // the coroutine is started.
  if (BackendFront::Current().IsInitScene() && ChoseOrStored(*cloud, LoginType::GameCenter)) cloud->LoginGameCenterCoroutine();
  engine::Log::Info("GameServices: Player Connected");
}

void LoginManager::OnFailed(const std::string& reason) {
  engine::Log::Error("Failed to authenticate with GameCenter: " + reason);
  ShowGameCenterFailure();
}

// LoginGC shows the progress popup before authenticating, so both failure routes come through here
// to take it down before the notice.
void LoginManager::ShowGameCenterFailure() {
  if (CloudManager* cloud = CloudManager::Live()) cloud->HideProgressPopup();
  ShowNotice("UI_AUTH_GC_FAIL");
}
