#include "backend/CloudManager.h"

#include "backend/BackendFront.h"
#include "backend/CloudBackend.h"
#include "backend/LoginManager.h"
#include "backend/PushRules.h"
#include "backend/TextFormat.h"
#include "backend/TitleKeys.h"
#include "backend/UIUserAccountManager.h"
#include "backend/Upgrade.h"
#include "core/GameVersion.h"
#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "core/text/PlayerName.h"
#include "core/widgets/UIRank.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObscuredPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "services/cloud/CloudClient.h"
#include "ui/UILabel.h"

#include <httplib.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using services::CloudError;
using services::CloudErrorCode;

constexpr std::string_view LOGIN_TYPE = "login_type";
constexpr std::string_view LOG_EMAIL = "log_email";
// Holds the backend's login token of the remembered e-mail login, never a password.
constexpr std::string_view LOG_PASS = "log_pass";
constexpr std::string_view GUEST_ID = "guest_id";

engine::Ref<CloudManager>& LiveRef() {
  static engine::Ref<CloudManager> live;
  return live;
}

// The login preferences are sealed under the save key string.
void UseSaveKey() { engine::ObscuredPrefs::SetCryptoKey(SaveManager::SaveKey()); }

std::string ReadPref(std::string_view key) {
  UseSaveKey();
  return engine::ObscuredPrefs::GetString(key);
}

void WritePref(std::string_view key, std::string_view value) {
  UseSaveKey();
  engine::ObscuredPrefs::SetString(key, value);
}

BackendFront& Front() { return BackendFront::Current(); }

void Notice(const std::string& message, const std::string& title) {
  Front().ShowPopupNotice(BackendFront::POPUP_NOTICE, message, title, true);
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// The title-data text, swapped whole so that worker threads reading it never see a torn one.
std::atomic<std::shared_ptr<const std::string>>& TitleDataText() {
  static std::atomic<std::shared_ptr<const std::string>> text{std::make_shared<const std::string>()};
  return text;
}

// The device-clock-independent clock: the device's UTC time when first asked, carried on by
// the monotonic clock, so that moving the device clock afterwards moves nothing.
struct UnbiasedClock {
  engine::DateTime deviceStart;
  std::int64_t monoStart = 0;
  UnbiasedClock() : deviceStart(engine::Clock::DeviceUtcNow()), monoStart(engine::Clock::MonotonicNanoseconds()) {}
  engine::DateTime Now() const {
    const std::int64_t elapsedTicks = (engine::Clock::MonotonicNanoseconds() - monoStart) / 100;
    return engine::DateTime(deviceStart.Ticks() + elapsedTicks, engine::DateTimeKind::Utc);
  }
};

const UnbiasedClock& GameTime() {
  static const UnbiasedClock clock;
  return clock;
}

bool DetailNamesSecret(std::string_view field) {
  std::string lower(field);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"password", "ticket", "token", "code", "signature", "secret"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

}  // namespace

template <class... Args>
std::function<void(Args...)> CloudManager::Guard(
    std::type_identity_t<std::function<void(CloudManager&, Args...)>> handler) {
  engine::Ref<CloudManager> self(this);
  return [self, handler = std::move(handler)](Args... args) {
    if (CloudManager* manager = self.Get()) handler(*manager, args...);
  };
}

CloudManager::CloudManager() : titleData(TitleKeys::RequestedKeys()) {}

CloudManager* CloudManager::Live() {
  if (CloudManager* live = LiveRef().Get()) return live;
  return engine::FindObjectOfType<CloudManager>();
}

bool CloudManager::IsBannedNow() {
  const CloudManager* live = Live();
  return live && live->IsBanned;
}

services::CloudClient* CloudManager::Client() { return CloudBackend::Client(); }

std::string CloudManager::TitleId() { return engine::Settings::GetString(TITLE_ID_SETTING, "ashfang"); }

bool CloudManager::HasSession() const {
  const services::CloudClient* client = Client();
  return client && client->HasSession();
}

void CloudManager::ConfigureClient() {
  if (services::CloudClient* client = Client()) {
    client->SetTitleId(TitleId());
    client->SetRequestTimeout(REQUEST_TIMEOUT);
  }
}

// ---- Creation and start ----

void CloudManager::Awake() { ConfigureClient(); }

void CloudManager::Start() {
  if (IsDestroyRequested()) return;
  // The manager kept from an earlier visit of the first scene holds the session and the state
  // of the run, so a fresh one made by reloading the scene gives way to it.
  CloudManager* live = LiveRef().Get();
  const bool reloaded = live != nullptr && live != this;
  if (!live) {
    const std::vector<CloudManager*> all = engine::FindObjectsOfType<CloudManager>(true);
    live = all.empty() ? this : all.front();
    LiveRef() = live;
    if (all.size() > 1) {
      engine::Log::Warning("CloudManager duplicate found!");
      for (std::size_t i = 1; i < all.size(); ++i) {
        engine::Log::Warning("Destroying CloudManager duplicate " + std::to_string(i));
        engine::Destroy(all[i]->gameObject());
      }
    }
  }
  if (live != this) {
    if (reloaded) {
      engine::Log::Warning("CloudManager duplicate found!");
      engine::Log::Warning("Destroying CloudManager duplicate 1");
    }
    engine::Destroy(gameObject());
    if (reloaded) live->PrepareFirstScene();
    return;
  }
  engine::DontDestroyOnLoad(gameObject());
  PrepareFirstScene();
}

void CloudManager::OnDestroy() {
  if (LiveRef().Get() == this) LiveRef().Reset();
  Singleton<CloudManager>::OnDestroy();
}

void CloudManager::PrepareFirstScene() {
  if (!lblVer) {
    if (engine::GameObject* label = engine::GameObject::Find("lblVer")) lblVer = label->GetComponent<ui::UILabel>();
  }
  Init();
  if (Front().IsInitScene()) {
    CheckLogin();
    if (ui::UILabel* label = lblVer.Get()) label->SetText(engine::Application::version());
  }
  LocMan::Refresh();
}

void CloudManager::Init() {
  if (!Front().IsInitScene()) return;
  if (!AccountManager || !aman) {
    if (engine::GameObject* panel = Front().UserAccountObject()) {
      AccountManager = panel;
      aman = panel->GetComponent<UIUserAccountManager>();
    }
  }
}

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
  const std::optional<float> delay = PushRules::ReloginDelay(autoRelogins_, MAX_AUTO_RELOGINS);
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

// ---- Load sequence ----

void CloudManager::SetNewAccount() {
  SaveManager::InitCloud(std::nullopt);
  GetAndSetTitleData(titleData, true);
  engine::Log::Info("(New account)");
}

void CloudManager::LoadExistingAccount() {
  if (removeCloudData) {
    SaveManager::InitCloud(std::nullopt);
    GetAndSetTitleData(titleData, false);
  } else {
    LoadTitleData(titleData);
  }
  engine::Log::Info("(Existing account)");
}

void CloudManager::GetAndSetTitleData(std::vector<std::string> keys, bool isNew) {
  services::CloudClient* client = Client();
  if (!client) return;
  client->GetTitleData(
      std::move(keys),
      Guard<const services::CloudStringMap&>([isNew](CloudManager& self, const services::CloudStringMap& map) {
        const auto inventory = map.find(std::string(TitleKeys::INVENTORY_NEW));
        if (inventory != map.end()) {
          Helpers::DebugLogWarning("Setting inventory: " + inventory->second);
          self.SetSettingsFromTitleData(SaveManager::SaveSettings::INVENTORY, inventory->second);
        }
        if (isNew) SaveManager::SetString(SaveManager::SaveSettings::UPGRADED, GameVersion::NETWORK);
        self.CacheTitleData(map);
        self.GetAdData();
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) { self.LogError(error); }));
}

void CloudManager::LoadTitleData(std::vector<std::string> keys) {
  services::CloudClient* client = Client();
  if (!client) return;
  client->GetTitleData(
      std::move(keys),
      Guard<const services::CloudStringMap&>([](CloudManager& self, const services::CloudStringMap& map) {
        self.CacheTitleData(map);
        self.GetAndSetUserData(std::nullopt);
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) { self.LogError(error); }));
}

bool CloudManager::CacheTitleData(const std::optional<services::CloudStringMap>& map) {
  if (!map) {
    HandleError();
    return false;
  }
  if (!TitleKeys::Parse(*map)) {
    engine::Log::Error("CacheTitleData: title data is invalid");
    HandleError();
    return false;
  }
  TypedJson::StringMap<std::string> ordered;
  for (const auto& [key, value] : *map) ordered[key] = value;
  SetTitleDataText(SaveManager::Serialize(ordered).value_or(""));
  // A login that got this far worked; the repeats count again from here.
  autoRelogins_ = 0;
  return true;
}

void CloudManager::SetSettingsFromTitleData(std::string_view key, std::string_view value) {
  SaveManager::SetString(key, value);
}

void CloudManager::GetAndSetUserData(std::optional<std::vector<std::string>> keys) {
  services::CloudClient* client = Client();
  if (!client) return;
  client->GetUserData(
      keys.value_or(std::vector<std::string>{}),
      Guard<const services::CloudStringMap&>([](CloudManager& self, const services::CloudStringMap& data) {
        std::map<std::string, std::string> copy;
        bool differs = true;
        for (const auto& [key, value] : data) {
          copy[key] = value;
          if (key == SaveManager::SaveSettings::UPGRADED) differs = value != GameVersion::NETWORK;
        }
        // Changes not yet pushed (a push that failed before this login, say) stay in force:
        // the backend's copy of those keys is older.
        for (const std::string& key : SaveManager::ModifiedKeys())
          if (const auto value = SaveManager::GetValue(key); value && !value->empty()) copy[key] = *value;
        if (differs) {
          for (const std::string_view key : Upgrade::upgradeKeys) {
            if (copy.erase(std::string(key)) > 0)
              engine::Log::Warning("GetAndSetUserData: upgrading removing key " + std::string(key));
          }
          Upgrade::IsUpgradingAchivs = true;
          Upgrade::IsUpgradingQuests = true;
          SaveManager::InitCloud(copy);
          SaveManager::SetString(SaveManager::SaveSettings::UPGRADED, GameVersion::NETWORK);
          std::vector<std::string> remove(Upgrade::upgradeKeys.begin(), Upgrade::upgradeKeys.end());
          self.RemoveCloudData(std::move(remove), [&self] { self.ContinueLoad(); });
        } else {
          SaveManager::InitCloud(copy);
          SaveManager::SetString(SaveManager::SaveSettings::UPGRADED, GameVersion::NETWORK);
          self.ContinueLoad();
        }
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.ShowErrorPopup(self.RetryAction());
        self.LogError(error);
      }));
}

void CloudManager::RemoveCloudData(std::vector<std::string> keys, std::function<void()> continuation) {
  services::CloudClient* client = Client();
  if (!client) return;
  std::string list;
  for (const std::string& key : keys) list += (list.empty() ? "" : ", ") + key;
  client->UpdateUserData(
      {}, std::move(keys),
      Guard<>([list, continuation = std::move(continuation)](CloudManager&) {
        engine::Log::Warning("Removed user data, keys: " + list);
        if (continuation) continuation();
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) { self.LogError(error); }));
}

void CloudManager::ContinueLoad() { GetUserAccountInfo(true); }

void CloudManager::GetUserAccountInfo(bool loadMenu) {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  client->GetAccountInfo(
      Guard<const services::AccountInfo&>([loadMenu](CloudManager& self, const services::AccountInfo& info) {
        self.displayName = info.displayName;
        self.TitleInfo = info;
        if (loadMenu)
          self.GetAdData();
        else
          self.HideProgressPopup();
      }),
      Guard<const CloudError&>([loadMenu](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        // During the load the sequence must go on somewhere: like every other load step it
        // goes to the central error handler, which logs in again.
        if (loadMenu) self.LogError(error);
      }));
}

void CloudManager::GetAdData() {
  GetReadOnlyData(
      "fp",
      [self = engine::Ref<CloudManager>(this)](std::optional<std::string> value, int option) {
        if (CloudManager* manager = self.Get()) manager->SetAdData(std::move(value), option);
      },
      0);
}

void CloudManager::SetAdData(std::optional<std::string> value, int) {
  engine::Log::Warning("SetAdData: value: " + value.value_or("null"));
  AdsActive = std::move(value);
  ShowProgressPopup();
  LoadMainMenu();
}

void CloudManager::LoadMainMenu() {
  if (IsLoadingScene) return;
  userDataCache.clear();
  if (Front().IsMainMenu()) return;
  Front().LoadMainMenu();
  IsLoadingScene = true;
}

void CloudManager::SetTitleDataText(std::string text) {
  TitleDataText().store(std::make_shared<const std::string>(std::move(text)));
}

std::string CloudManager::TitleData() { return *TitleDataText().load(); }

std::optional<std::string> CloudManager::GetTitleDataCached(std::string_view key) {
  const std::shared_ptr<const std::string> text = TitleDataText().load();
  if (text->empty()) return std::nullopt;
  const auto start = std::chrono::steady_clock::now();
  const auto map = SaveManager::Deserialize<TypedJson::StringMap<std::string>>(std::string_view(*text));
  Helpers::DebugLogTime(start, "GetTitleDataCached");
  if (!map) return std::nullopt;
  const auto it = map->find(std::string(key));
  if (it == map->end()) return std::nullopt;
  return it->second;
}

int CloudManager::GetTitleDataAsInt(std::string_view key) {
  const auto text = GetTitleDataCached(key);
  const auto value = text ? engine::Culture::Invariant().ParseInt(*text) : std::nullopt;
  if (!value) engine::Log::Error("GetTitleDataAsInt: failed to get title key as int!: " + std::string(key));
  return value.value_or(0);
}

float CloudManager::GetTitleDataAsFloat(std::string_view key) {
  const auto text = GetTitleDataCached(key);
  const auto value = text ? engine::Culture::Invariant().ParseFloat(*text) : std::nullopt;
  if (!value) engine::Log::Error("GetTitleDataAsInt: failed to get title key as float!: " + std::string(key));
  return value.value_or(0.0f);
}

void CloudManager::GetTitleData(const std::string& key, std::function<void(const std::string&)> continuation) {
  services::CloudClient* client = Client();
  if (!client) return;
  client->GetTitleData(
      {key},
      Guard<const services::CloudStringMap&>(
          [key, continuation = std::move(continuation)](CloudManager& self, const services::CloudStringMap& map) {
            self.HideProgressPopup();
            const auto it = map.find(key);
            if (it == map.end()) {
              engine::Log::Warning("GetTitleData: key " + key + " not found!");
              return;
            }
            if (continuation) continuation(it->second);
          }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) { self.LogError(error); }));
}

void CloudManager::SetProfileData() {
  // Threads that never chose a culture follow the device's, so the workers that save and load
  // the player's numbers are moved along with the main thread.
  engine::Culture::SetCurrent(engine::Culture::EnUS());
  engine::Culture::SetDevice(engine::Culture::EnUS());
  if (!SaveManager::GetString(SaveManager::SaveSettings::DATE_JOINED)) {
    engine::Log::Warning("SetProfileData: setting join date");
    SaveManager::SetString(SaveManager::SaveSettings::DATE_JOINED, GetServerTime().ToString("G", engine::Culture::EnUS()));
  }
  Front().StartCountryLookup(gameObject());
}

// ---- Version gate ----

void CloudManager::GetVersion() { SetVersion(GetTitleDataCached(TitleKeys::VERSION).value_or("")); }

void CloudManager::SetVersion(const std::string& version) {
  const std::string own(GameVersion::NETWORK);
  engine::Log::Warning("Current version from the cloud: " + version + " local version: " + own);
  SetReadOnlyData("version", "network: " + own + " app: " + engine::Application::version());
  Version = version;
}

namespace {

// "1.4" is (1, 4): compared number by number, so 1.32 is newer than 1.4.
std::optional<std::vector<int>> VersionNumbers(std::string_view text) {
  std::vector<int> numbers;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const auto number = engine::Culture::Invariant().ParseInt(text.substr(start, dot - start));
    if (!number || *number < 0) return std::nullopt;
    numbers.push_back(*number);
    start = dot + 1;
  }
  return numbers;
}

}  // namespace

bool CloudManager::IsVersionOK() {
  if (Version.empty()) GetVersion();
  const auto required = VersionNumbers(Trimmed(Version));
  const auto own = VersionNumbers(GameVersion::NETWORK);
  if (!required || !own) {
    // Without a readable required version there is nothing to keep the client out for.
    engine::Log::Warning("IsVersionOK: no readable required version: " + Version);
    return true;
  }
  const std::size_t n = std::max(required->size(), own->size());
  for (std::size_t i = 0; i < n; ++i) {
    const int mine = i < own->size() ? (*own)[i] : 0;
    const int theirs = i < required->size() ? (*required)[i] : 0;
    if (mine != theirs) return mine > theirs;
  }
  return true;
}

void CloudManager::ShowVersionPopup() {
  Front().ShowPopupNotice(BackendFront::POPUP_OUTDATED_VERSION,
                          TextFormat::Format(LocMan::Get("UI_OLD_VERSION"), {GameVersion::NETWORK, Version}),
                          LocMan::Get("UI_TITLE_ERROR"), true);
}

// ---- Push of changed keys ----

void CloudManager::SendUpdateToTheCloud() {
  if (!SaveManager::HasModifiedKeys()) return;
  if (isSendingData) {
    // The push in flight sends these keys when it ends; the retry covers a push that fails.
    ScheduleRetrySend();
    return;
  }
  PushRules::Batch batch = PushRules::CollectBatch(&SaveManager::TakeModifiedKey, &SaveManager::HasModifiedKeys,
                                                   static_cast<std::size_t>(MAX_KEYS_PER_REQUEST));
  if (batch.limitReached) {
    engine::Log::Warning("SendUpdateToTheCloud: limit reached, will retry soon");
    ScheduleRetrySend();
  }
  if (!batch.entries.empty()) SetUserData(std::nullopt, std::move(batch.entries));
}

void CloudManager::ScheduleRetrySend() {
  if (isRetrying.exchange(true)) return;
  StartCoroutine(RetrySendUpdate());
}

void CloudManager::AfterPushSucceeded() {
  switch (PushRules::NextAfterSuccess(SaveManager::HasModifiedKeys(), chainedSends_, MAX_CHAINED_PUSHES)) {
    case PushRules::AfterPush::Nothing:
      chainedSends_ = 0;
      break;
    case PushRules::AfterPush::SendNow:
      ++chainedSends_;
      SendUpdateToTheCloud();
      break;
    case PushRules::AfterPush::SendLater:
      chainedSends_ = 0;
      ScheduleRetrySend();
      break;
  }
}

void CloudManager::RequeueKeys(const std::vector<std::pair<std::string, std::string>>& batch) {
  std::vector<std::string> keys;
  keys.reserve(batch.size());
  for (const auto& entry : batch) keys.push_back(entry.first);
  // Only the keys go back: a value written since the batch was taken is newer than the batch's.
  SaveManager::Requeue(keys);
}

void CloudManager::SetUserData(std::optional<std::vector<std::string>> keysToRemove,
                               std::vector<std::pair<std::string, std::string>> batch) {
  services::CloudClient* client = Client();
  if (!client) {
    RequeueKeys(batch);
    return;
  }
  std::size_t bytes = 0;
  services::CloudStringMap data;
  for (const auto& [key, value] : batch) {
    bytes += value.size();
    data[key] = value;
  }
  Helpers::DebugLog("Sending prefs count: " + std::to_string(batch.size()));
  Helpers::DebugLog("Sending prefs bytes: " + std::to_string(bytes));
  if (batch.size() >= static_cast<std::size_t>(WARN_KEYS))
    engine::Log::Warning("SetUserData: Exceeded number of keys. Count " + std::to_string(batch.size()) +
                         " User id: " + DravekId);
  ShowProgressPopup();
  isSendingData = true;
  const bool hasXp = data.contains(std::string(SaveManager::SaveSettings::TOTAL_XP));
  client->UpdateUserData(
      std::move(data), keysToRemove.value_or(std::vector<std::string>{}),
      Guard<>([hasXp](CloudManager& self) {
        self.HideProgressPopup();
        self.isSendingData = false;
        if (hasXp) self.UpdatePlayerStats();
        engine::Log::Info("Successfully updated user data");
        self.AfterPushSucceeded();
      }),
      Guard<const CloudError&>([batch = std::move(batch)](CloudManager& self, const CloudError& error) {
        self.isSendingData = false;
        self.chainedSends_ = 0;
        self.HideProgressPopup();
        // Nothing of a failed update reached the backend, so its keys wait for the next push.
        self.RequeueKeys(batch);
        self.LogError(error);
      }));
}

engine::Routine CloudManager::RetrySendUpdate() {
  co_await engine::WaitForSecondsRealtime(RETRY_DELAY);
  // Cleared before the send, so that a send still in flight can schedule the next retry.
  isRetrying.store(false);
  engine::Log::Warning("Retrying send update to the cloud");
  SendUpdateToTheCloud();
}

// ---- Read-only data ----

void CloudManager::SetReadOnlyData(const std::string& key, const std::string& value) {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  client->ExecuteFunction(
      "setReadOnlyData", {{"Data", value}, {"Key", key}}, false,
      Guard<const services::FunctionResult&>([key, value](CloudManager& self, const services::FunctionResult& result) {
        Helpers::DebugLog("setReadOnlyData: key: " + key + " data: " + value);
        self.HideProgressPopup();
        for (const auto& line : result.logs)
          Helpers::DebugLog("SetReadOnlyData: " + line.data.dump() + " " + line.message);
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        self.LogError(error);
      }));
}

void CloudManager::GetReadOnlyData(const std::string& key,
                                   std::function<void(std::optional<std::string>, int)> continuation, int option) {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  client->GetUserReadOnlyData(
      {key},
      Guard<const services::CloudStringMap&>(
          [key, option, continuation](CloudManager& self, const services::CloudStringMap& map) {
            self.HideProgressPopup();
            const auto it = map.find(key);
            std::optional<std::string> value;
            if (it != map.end()) value = it->second;
            Helpers::DebugLog("GetReadOnlyData: key: " + key + " data: " + value.value_or("null"));
            if (continuation) continuation(std::move(value), option);
          }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        self.LogError(error);
      }));
}

// ---- Game clock ----

engine::DateTime CloudManager::GetServerTime() {
  const engine::DateTime now = GameTime().Now();
  constexpr std::int64_t kTicksPerSecond = 10'000'000;
  return engine::DateTime(now.Ticks() - now.Ticks() % kTicksPerSecond, engine::DateTimeKind::Utc);
}

// ---- Connectivity ----

void CloudManager::CheckInternetCor(std::function<void(bool)> callback) {
  StartCoroutine(CheckInternet(std::move(callback)));
}

namespace {

struct CheckOutcome {
  bool ok = false;
  std::string text;
  std::string error;
};

CheckOutcome PostConnectivityCheck(const std::string& address) {
  CheckOutcome outcome;
  const auto scheme = address.find("://");
  const auto pathStart = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  const std::string host = pathStart == std::string::npos ? address : address.substr(0, pathStart);
  const std::string path = pathStart == std::string::npos ? "/" : address.substr(pathStart);
  try {
    httplib::Client http(host);
    http.set_connection_timeout(3, 0);
    http.set_read_timeout(3, 0);
    http.set_write_timeout(3, 0);
    const httplib::Headers headers = {
        {"User-Agent",
         "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/111.0.0.0 "
         "Safari/537.36"},
        {"Cookie", "DummyCookie"},
    };
    const auto result = http.Post(path, headers, "chk_conn=y", "application/json");
    if (!result) {
      outcome.error = httplib::to_string(result.error());
    } else if (result->status < 200 || result->status >= 300) {
      outcome.error = "HTTP " + std::to_string(result->status);
    } else {
      outcome.ok = true;
      outcome.text = result->body;
    }
  } catch (const std::exception& e) {
    outcome.error = e.what();
  }
  return outcome;
}

}  // namespace

engine::Routine CloudManager::CheckInternet(std::function<void(bool)> callback) {
  const std::string address = SaveManager::DefaultValues::PING_CHECK();
  auto outcome = std::make_shared<std::optional<CheckOutcome>>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  // The request runs on a thread of its own so that no routine worker waits on the network.
  std::thread([address, outcome, done] {
    *outcome = address.empty() ? CheckOutcome{false, "", "no connectivity address is set"}
                               : PostConnectivityCheck(address);
    done->store(true, std::memory_order_release);
  }).detach();
  // Named, not a temporary of the co_await expression: the compiler mishandles captured
  // temporaries there.
  const std::function<bool()> answered = [done] { return done->load(std::memory_order_acquire); };
  co_await engine::WaitUntil(answered);
  const CheckOutcome& result = **outcome;
  if (result.ok) {
    if (callback) callback(true);
    if (result.text.find("200") != std::string::npos) engine::Log::Warning("CheckInternet menu: has internet");
    co_return;
  }
  if (callback) callback(false);
  engine::Log::Error("Internet check failed: " + result.error);
  ShowErrorPopup(RetryAction());
}

void CloudManager::HasInternet(bool hasInternet) {
  if (!hasInternet) ShowErrorPopup(RetryAction());
}

// ---- Server functions ----

void CloudManager::SyncTime() {
  services::CloudClient* client = Client();
  if (!client) return;
  client->ExecuteFunction(
      "GetTime", nlohmann::json::object(), false,
      [](const services::FunctionResult& result) {
        for (const auto& line : result.logs) engine::Log::Info("GetTime: " + line.message + " " + line.data.dump());
      },
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) { self.LogError(error); }));
}

void CloudManager::GetUserBans() {
  services::CloudClient* client = Client();
  if (!client) return;
  client->ExecuteFunction(
      "getUserBans", nlohmann::json::object(), false,
      [](const services::FunctionResult& result) {
        for (const auto& line : result.logs) engine::Log::Info("getUserBans: " + line.message);
        engine::Log::Info("getUserBans: " + result.functionResult.dump());
        for (const auto& ban : FunctionResultToDict(result, "BanData")) engine::Log::Info("Ban: " + ban.dump());
      },
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) { self.LogError(error); }));
}

void CloudManager::UpdatePlayerStats() {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  client->ExecuteFunction(
      "refreshPlayerStats", nlohmann::json::object(), false,
      Guard<const services::FunctionResult&>([](CloudManager& self, const services::FunctionResult& result) {
        self.HideProgressPopup();
        for (const auto& line : result.logs) Helpers::DebugLog("refreshPlayerStats: " + line.message);
        Helpers::DebugLog("refreshPlayerStats: " + result.functionResult.dump());
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        self.LogError(error);
      }));
}

nlohmann::json CloudManager::FunctionResultToDict(const services::FunctionResult& result, const std::string& name) {
  const auto it = result.functionResult.find("result");
  if (it == result.functionResult.end() || !it->is_object()) {
    engine::Log::Error("FunctionResultToDict: the result of " + result.functionName + " has no \"result\"");
    return nlohmann::json::array();
  }
  const auto member = it->find(name);
  if (member == it->end() || !member->is_array()) return nlohmann::json::array();
  return *member;
}

// ---- Registration, password reset, deletion ----

void CloudManager::RegisterNewAccount(const std::string& name, const std::string& email, const std::string& password) {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  ConfigureClient();
  secrets_.push_back(password);
  client->Register(
      name, email, password, true,
      Guard<const services::LoginResult&>(
          [name, email](CloudManager& self, const services::LoginResult& result) {
            self.secrets_.clear();
            self.SetLoginType(LoginType::Login);
            self.DravekId = result.playerId;
            self.displayName = name;
            self.RememberEmailLogin(email, result);
            if (engine::GameObject* panel = self.AccountManager.Get()) panel->SetActive(false);
            self.SetNewAccount();
          }),
      Guard<const CloudError&>([name, email](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        self.Init();
        std::string text;
        switch (static_cast<CloudErrorCode>(error.code)) {
          case CloudErrorCode::InvalidEmailAddress:
            text = TextFormat::Format(LocMan::Get("UI_CREATE_ACC_ERR_EMAIL_WRONG"), {email});
            break;
          case CloudErrorCode::EmailAddressNotAvailable:
          case CloudErrorCode::DuplicateEmail:
            text = TextFormat::Format(LocMan::Get("UI_CREATE_ACC_ERR_EMAIL"), {email});
            break;
          case CloudErrorCode::InvalidUsername:
          case CloudErrorCode::UsernameNotAvailable:
            text = TextFormat::Format(LocMan::Get("UI_CREATE_ACC_ERR_USERNAME"), {name});
            break;
          case CloudErrorCode::InvalidPassword: text = LocMan::Get("UI_CREATE_ACC_ERR_PASS"); break;
          default: text = LocMan::Get("UI_CREATE_ACC_ERR_INVALID"); break;
        }
        self.ShowPanelError(text);
        self.LogError(error);
        self.secrets_.clear();
      }));
}

void CloudManager::ResetPassword(const std::string& email) {
  services::CloudClient* client = Client();
  if (!client) return;
  ConfigureClient();
  ShowProgressPopup();
  client->SendAccountRecoveryEmail(
      email,
      Guard<>([email](CloudManager& self) {
        self.ShowPanelError(TextFormat::Format(LocMan::Get("UI_FORGOT_PASS_SENT"), {email}));
        self.HideProgressPopup();
      }),
      Guard<const CloudError&>([email](CloudManager& self, const CloudError& error) {
        self.Init();
        if (error.Is(CloudErrorCode::AccountNotFound))
          self.ShowPanelError(TextFormat::Format(LocMan::Get("UI_FORGOT_PASS_FAIL"), {email}));
        self.HideProgressPopup();
      }));
}

void CloudManager::DeleteAccount() {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  client->ExecuteFunction(
      "deleteMasterPlayerAccount", {{"dravekId", DravekId}}, true,
      Guard<const services::FunctionResult&>([](CloudManager& self, const services::FunctionResult&) {
        self.HideProgressPopup();
        self.ClearLogin();
        Notice(LocMan::Get("MSG_ACCOUNT_DELETED"), LocMan::Get("UI_TITLE_NOTICE"));
        self.StartCoroutine(self.AppQuit());
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.LogError(error);
        self.HideProgressPopup();
      }));
}

// ---- Display name ----

std::string CloudManager::GenerateRandomName() { return "Survivor" + Helpers::GetUnqiueIDShort(); }

std::string CloudManager::DisplayName() {
  if (displayName.empty()) {
    // Kept as the name update will send it (at most MAX_CHARS_NAME characters), so that the
    // answer reads as the same name and the first use costs no name change.
    displayName = PlayerName::Clean(GenerateRandomName());
    UpdatePlayerName(displayName);
  }
  return displayName;
}

void CloudManager::UpdatePlayerName(const std::string& requested) {
  services::CloudClient* client = Client();
  if (!client || requested.empty()) return;
  const std::string name = PlayerName::Clean(requested);
  ShowProgressPopup();
  client->UpdateUserTitleDisplayName(
      name,
      Guard<const std::string&>([name](CloudManager& self, const std::string& returned) {
        self.HideProgressPopup();
        if (returned == self.displayName) {
          Front().ShowNameError(name);
          return;
        }
        const int changes = SaveManager::GetInt(SaveManager::SaveSettings::NAME_CHG_TIMES, 0);
        // The first two changes are free.
        if (changes > 1) {
          Front().ChargeNameChange(SaveManager::DefaultValues::NAME_CHANGE);
        }
        self.displayName = returned;
        SaveManager::SetInt(SaveManager::SaveSettings::NAME_CHG_TIMES, changes + 1);
        // The counter is what makes later changes paid: it goes to the backend now, not with
        // whatever push comes next, which may be after the player quits.
        self.SendUpdateToTheCloud();
        Front().RefreshStats();
        engine::Log::Info("Changed player name to: " + returned);
        for (UIRank* rank : engine::FindObjectsOfType<UIRank>()) rank->SetPlayerName(returned);
        Front().ReconnectChat(self);
        self.GetUserAccountInfo(false);
        Front().ShowNameChanged();
      }),
      Guard<const CloudError&>([name](CloudManager& self, const CloudError&) {
        self.HideProgressPopup();
        engine::Log::Warning("Failed to change the name to: " + name);
        Front().ShowNameError(name);
      }));
}
