#include "backend/CloudManager.h"

#include "backend/BackendFront.h"
#include "backend/CloudLogout.h"
#include "backend/CloudManagerShared.h"
#include "backend/CloudRules.h"
#include "backend/LoginManager.h"
#include "backend/TextFormat.h"
#include "backend/UIUserAccountManager.h"
#include "core/Helpers.h"
#include "core/text/LocMan.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObscuredPrefs.h"
#include "services/cloud/CloudClient.h"

#include <algorithm>
#include <atomic>
#include <memory>

using namespace cloud_manager_detail;

// Logins, their errors and the repeats of failed ones.

// ---- The login decision ----

bool CloudManager::GetLoginType(LoginType& type) const {
  const std::string stored = ReadPref(LOGIN_TYPE);
  const std::optional<LoginType> parsed = stored.empty() ? std::nullopt : ParseLoginType(stored);
  if (!parsed) {
    type = LoginType::Login;
    return false;
  }
  type = *parsed;
  return true;
}

void CloudManager::SetLoginType(LoginType type) { WritePref(LOGIN_TYPE, LoginTypeName(type)); }

void CloudManager::ShowAccountPanelLogin() {
  if (engine::GameObject* panel = AccountManager.Get()) panel->SetActive(true);
  if (UIUserAccountManager* panel = aman.Get()) panel->ShowView(UIUserAccountManager::View::Login);
}

void CloudManager::CheckLogin() {
  if (HasSession()) {
    if (Front().IsInitScene()) Reconnect();
    return;
  }
  Init();
  const std::string e = ReadPref(LOG_EMAIL);
  const std::string t = ReadPref(LOG_PASS);
  LoginType type = LoginType::Login;
  const bool found = GetLoginType(type);
  if (!t.empty() || (!e.empty() && !found) || (!e.empty() && type == LoginType::Login)) {
    LoginUsingToken(e, t, false);
  } else if (found && type == LoginType::Google) {
    if (LoginManager* login = engine::FindObjectOfType<LoginManager>()) login->AuthenticatePGS();
  } else if (found && type == LoginType::Guest) {
    LoginAsGuest();
  } else if (found && type == LoginType::GameCenter) {
    if (LoginManager* login = engine::FindObjectOfType<LoginManager>()) login->LoginGC();
  } else {
    ShowAccountPanelLogin();
  }
}

void CloudManager::Reconnect() {
  const std::string e = ReadPref(LOG_EMAIL);
  const std::string t = ReadPref(LOG_PASS);
  LoginType type = LoginType::Login;
  const bool found = GetLoginType(type);
  if (found && type == LoginType::Guest) {
    LoginAsGuest();
  } else if (found && type == LoginType::Google) {
    LoginGooglePlayCoroutine();
  } else if (found && type == LoginType::GameCenter) {
    LoginGameCenter();
  } else if (!e.empty() && !t.empty() && (!found || type == LoginType::Login)) {
    LoginUsingToken(e, t, true);
  } else {
    ShowAccountPanelLogin();
  }
}

void CloudManager::RetryFromNotice() {
  autoRelogins_ = 0;
  CheckLogin();
}

std::function<void()> CloudManager::RetryAction() {
  return [self = engine::Ref<CloudManager>(this)] {
    if (CloudManager* manager = self.Get()) manager->RetryFromNotice();
  };
}


// ---- Logins ----

void CloudManager::OnLoginSucceeded(const services::LoginResult& result, LoginType type, bool deactivatePanel) {
  accountDeleted_ = false;
  secrets_.clear();
  SetLoginType(type);
  if (deactivatePanel) {
    if (engine::GameObject* panel = AccountManager.Get()) panel->SetActive(false);
  }
  DravekId = result.playerId;
  if (result.newlyCreated)
    SetNewAccount();
  else
    LoadExistingAccount();
}

void CloudManager::RememberEmailLogin(const std::string& email, const services::LoginResult& result) {
  Email = email;
  WritePref(LOG_EMAIL, email);
  if (result.loginToken.empty()) {
    UseSaveKey();
    engine::ObscuredPrefs::DeleteKey(LOG_PASS);
  } else {
    WritePref(LOG_PASS, result.loginToken);
  }
}

void CloudManager::EmailLoginFailed(const CloudError& error, const std::string& email, bool isReconnect) {
  secrets_.clear();
  HideProgressPopup();
  Init();
  if (error.Is(CloudErrorCode::AccountNotFound)) {
    ShowPanelError(TextFormat::Format(LocMan::Get("UI_FORGOT_PASS_FAIL"), {email}));
  } else if (error.Is(CloudErrorCode::AccountBanned)) {
    ShowBan();
    return;
  } else if (error.Is(CloudErrorCode::InvalidEmailOrPassword) || !isReconnect) {
    ShowPanelError(LocMan::Get("UI_ACCOUNT_INVALID_PASS_EMAIL"));
  }
  ShowErrorPopup(RetryAction());
}

void CloudManager::LoginUsingEmail(const std::string& email, const std::string& password, bool isReconnect) {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  secrets_.push_back(password);
  client->LoginWithEmail(
      email, password, true,
      Guard<const services::LoginResult&>([email, isReconnect](CloudManager& self,
                                                               const services::LoginResult& result) {
        self.RememberEmailLogin(email, result);
        // The panel stays as it was when an automatic reconnect succeeds.
        self.OnLoginSucceeded(result, LoginType::Login, !isReconnect);
      }),
      Guard<const CloudError&>([email, isReconnect](CloudManager& self, const CloudError& error) {
        self.EmailLoginFailed(error, email, isReconnect);
      }));
}

void CloudManager::LoginUsingToken(const std::string& email, const std::string& token, bool isReconnect) {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  secrets_.push_back(token);
  client->LoginWithLoginToken(
      email, token,
      Guard<const services::LoginResult&>([email, isReconnect](CloudManager& self,
                                                               const services::LoginResult& result) {
        self.Email = email;
        self.OnLoginSucceeded(result, LoginType::Login, !isReconnect);
      }),
      Guard<const CloudError&>([email, token, isReconnect](CloudManager& self, const CloudError& error) {
        // Expired, revoked (a new password) or unknown: the token is dead, so only the password
        // typed into the panel logs in again. A newer token, from a login that ended meanwhile,
        // stays.
        if (error.Is(CloudErrorCode::InvalidEmailOrPassword) || error.Is(CloudErrorCode::AccountNotFound)) {
          if (!token.empty() && ReadPref(LOG_PASS) == token) {
            UseSaveKey();
            engine::ObscuredPrefs::DeleteKey(LOG_PASS);
          }
          self.Init();
          self.ShowAccountPanelLogin();
        }
        self.EmailLoginFailed(error, email, isReconnect);
      }));
}

void CloudManager::LoginAsGuest() {
  services::CloudClient* client = Client();
  if (!client) return;
  std::string id = engine::Application::deviceUniqueIdentifier();
  if (id.empty() || id == "n/a") {
    id = ReadPref(GUEST_ID);
    if (id.empty()) {
      id = Helpers::GetUnqiueIDFull();
      // The id is the account's only credential, so it stays out of the log.
      engine::Log::Warning("LoginAsGuest: device id is null! Generating manually");
      WritePref(GUEST_ID, id);
    }
  }
  ShowProgressPopup();
  client->LoginWithCustomId(
      id, true,
      Guard<const services::LoginResult&>([](CloudManager& self, const services::LoginResult& result) {
        self.OnLoginSucceeded(result, LoginType::Guest, true);
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        if (error.Is(CloudErrorCode::AccountBanned)) {
          self.ShowBan();
          return;
        }
        self.ShowErrorPopup(self.RetryAction());
        self.LogError(error);
      }));
}

void CloudManager::LoginGooglePlayCoroutine() {
  engine::Log::Warning("LoginGooglePlayCoroutine started");
  LoginGooglePlayServices();
}

namespace {

// The error of a Google or game-centre login: a ban is a ban however often the logins failed
// before it, so it is tested first.
void GameServicesLoginFailed(CloudManager& self, const CloudError& error) {
  self.Retries += 1;
  self.HideProgressPopup();
  if (error.Is(CloudErrorCode::AccountBanned)) {
    self.LogError(error);
    return;
  }
  if (self.Retries >= 6 || error.Is(CloudErrorCode::ServiceUnavailable)) {
    self.ShowErrorPopup(self.RetryAction());
    return;
  }
  self.LogError(error);
}

}  // namespace

void CloudManager::LoginGooglePlayServices() {
  if (ServerAuthCode.empty()) {
    if (LoginManager* login = engine::FindObjectOfType<LoginManager>()) login->AuthenticatePGS();
    return;
  }
  if (IsLoadingScene) {
    engine::Log::Warning("LoginGooglePlayServices: isloading scene is true, returning");
    return;
  }
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  // A server authorisation code serves one login; the next one asks the platform again.
  const std::string code = std::exchange(ServerAuthCode, {});
  secrets_.push_back(code);
  client->LoginWithGoogleServerAuthCode(
      code, true,
      Guard<const services::LoginResult&>([](CloudManager& self, const services::LoginResult& result) {
        self.OnLoginSucceeded(result, LoginType::Google, true);
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        GameServicesLoginFailed(self, error);
        self.secrets_.clear();
      }));
}

void CloudManager::LoginGameCenterCoroutine() { LoginGameCenter(); }

void CloudManager::SetGameCenterIdentity(services::GameCenterLoginRequest identity) {
  gameCenterIdentity_ = std::move(identity);
  gameCenterIdentitySent_ = false;
}

void CloudManager::LoginGameCenter() {
  // The backend takes each identity signature once, so a repeated login asks the platform for
  // a new one, as the device itself would.
  if (GCPlayerID.empty() || gameCenterIdentitySent_) {
    if (LoginManager* login = engine::FindObjectOfType<LoginManager>()) login->LoginGC();
    return;
  }
  if (IsLoadingScene) {
    engine::Log::Warning("LoginGameCenter: isloading scene is true, returning");
    return;
  }
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  services::GameCenterLoginRequest identity = gameCenterIdentity_;
  identity.playerId = GCPlayerID;
  gameCenterIdentitySent_ = true;
  secrets_.push_back(identity.signature);
  client->LoginWithGameCenter(
      identity, true,
      Guard<const services::LoginResult&>([](CloudManager& self, const services::LoginResult& result) {
        self.OnLoginSucceeded(result, LoginType::GameCenter, true);
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        GameServicesLoginFailed(self, error);
        self.secrets_.clear();
      }));
}

// ---- Errors ----

std::string CloudManager::Redact(std::string text) const {
  for (const std::string& secret : secrets_) {
    if (secret.size() < 3) continue;
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
      text.replace(at, secret.size(), "***");
  }
  return text;
}

void CloudManager::LogError(const CloudError& error) {
  try {
    engine::Log::Error("CLOUD ERROR: " + std::string(CloudError::NameOf(error.code)));
    for (const auto& [field, messages] : error.details) {
      if (DetailNamesSecret(field)) continue;
      for (const std::string& message : messages) engine::Log::Error("Err data: " + Redact(message));
    }
    engine::Log::Error(Redact(error.message));
  } catch (const std::exception& failure) {
    engine::Log::Error(Redact(error.message) + " " + failure.what());
  }
  if (error.Is(CloudErrorCode::InvalidGoogleToken)) {
    ScheduleRelogin([] {
      if (LoginManager* login = engine::FindObjectOfType<LoginManager>()) login->AuthenticatePGS();
    });
  } else if (error.Is(CloudErrorCode::AccountBanned)) {
    ShowBan();
  } else {
    IsLoadingScene = false;
    HandleError();
  }
}

void CloudManager::HandleError() {
  // The deleted account's session is gone on purpose; a reload would wipe the deletion's notice
  // before the game quits.
  if (accountDeleted_) {
    engine::Log::Warning("HandleError: the account was deleted; the game quits");
    return;
  }
  if (Front().IsInitScene()) {
    ScheduleRelogin([this] { Reconnect(); });
    return;
  }
  if (autoRelogins_ >= MAX_AUTO_RELOGINS) {
    engine::Log::Warning("HandleError: the backend keeps failing; not reloading the first scene again");
    return;
  }
  ++autoRelogins_;
  engine::Log::Warning("Loading init scene on error");
  Front().LoadInitScene();
}

void CloudManager::ScheduleRelogin(std::function<void()> relogin) {
  if (reloginPending_) return;
  const std::optional<float> delay = CloudRules::ReloginDelay(autoRelogins_, MAX_AUTO_RELOGINS);
  if (!delay) {
    engine::Log::Warning("The backend keeps failing; waiting for the player to retry");
    ShowErrorPopup(RetryAction());
    return;
  }
  ++autoRelogins_;
  if (*delay <= 0.0f) {
    relogin();
    return;
  }
  reloginPending_ = true;
  StartCoroutine(ReloginLater(*delay, std::move(relogin)));
}

engine::Routine CloudManager::ReloginLater(float seconds, std::function<void()> relogin) {
  co_await engine::WaitForSecondsRealtime(seconds);
  reloginPending_ = false;
  if (Front().IsInitScene() && !IsBanned) relogin();
}

void CloudManager::ShowErrorPopup(std::function<void()> retry) {
  if (!Front().IsInitScene()) return;
  Front().ShowPopupConnectionNotice(BackendFront::POPUP_NOTICE_CONNECTION_ERROR, LocMan::Get("UI_MSG_CLOUD_CONN_FAILED"),
                                    LocMan::Get("UI_TITLE_CONNECTION_FAILED"), true, std::move(retry));
}

void CloudManager::ShowBan() {
  IsBanned = true;
  Notice(LocMan::Get("UI_MSG_BANNED_2"), LocMan::Get("UI_BANNED"));
}

void CloudManager::ShowPanelError(const std::string& text) {
  if (UIUserAccountManager* panel = aman.Get()) panel->ShowError(text);
}

void CloudManager::ShowProgressPopup() {
  if (!Front().IsMainMenu() && !Front().IsInitScene()) return;
  Front().ShowSpinnerMini();
}

void CloudManager::HideProgressPopup() {
  if (!Front().IsMainMenu() && !Front().IsInitScene()) return;
  Front().HideSpinner();
}

void CloudManager::ClearLogin() {
  UseSaveKey();
  CloudLogout::EndSession(Client(), ReadPref(LOG_PASS));
  engine::ObscuredPrefs::DeleteKey(LOGIN_TYPE);
  engine::ObscuredPrefs::DeleteKey(LOG_EMAIL);
  engine::ObscuredPrefs::DeleteKey(LOG_PASS);
}

engine::Routine CloudManager::AppQuit() {
  co_await engine::WaitForSecondsRealtime(3.0f);
  engine::Application::Quit();
}

bool CloudManager::IsPopupActive() {
  Init();
  const engine::GameObject* panel = AccountManager.Get();
  return panel && panel->activeInHierarchy();
}
