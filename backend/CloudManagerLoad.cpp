#include "backend/CloudManager.h"

#include "backend/BackendFront.h"
#include "backend/CloudManagerShared.h"
#include "backend/TextFormat.h"
#include "backend/TitleKeys.h"
#include "backend/Upgrade.h"
#include "core/GameVersion.h"
#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "services/cloud/CloudClient.h"

#include <algorithm>
#include <atomic>
#include <memory>

using namespace cloud_manager_detail;

// The load sequence after a login: title data, the player's data, the version gate.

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

namespace {
// The required version and the upgrade flags belong to one login.
[[maybe_unused]] const bool kReset = engine::GlobalState::Register("backend client", [] {
  CloudManager::Version.clear();
  Upgrade::IsUpgradingAchivs = false;
  Upgrade::IsUpgradingQuests = false;
  Upgrade::SetIsUpgradingRewards(false);
});
}  // namespace
