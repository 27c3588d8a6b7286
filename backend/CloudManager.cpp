#include "backend/CloudManager.h"

#include "backend/BackendFront.h"
#include "backend/CloudBackend.h"
#include "backend/CloudManagerShared.h"
#include "backend/TitleKeys.h"
#include "backend/UIUserAccountManager.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/ObscuredPrefs.h"
#include "engine/Settings.h"
#include "services/cloud/CloudClient.h"
#include "ui/UILabel.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace cloud_manager_detail {

engine::Ref<CloudManager>& LiveRef() {
  static engine::Ref<CloudManager> live;
  return live;
}

void UseSaveKey() { engine::ObscuredPrefs::SetCryptoKey(SaveManager::SaveKey()); }

std::string ReadPref(std::string_view key) {
  UseSaveKey();
  return engine::ObscuredPrefs::GetString(key);
}

void WritePref(std::string_view key, std::string_view value) {
  UseSaveKey();
  engine::ObscuredPrefs::SetString(key, value);
}

void Notice(const std::string& message, const std::string& title) {
  Front().ShowPopupNotice(BackendFront::POPUP_NOTICE, message, title, true);
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

std::atomic<std::shared_ptr<const std::string>>& TitleDataText() {
  static std::atomic<std::shared_ptr<const std::string>> text{std::make_shared<const std::string>()};
  return text;
}

namespace {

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

}  // namespace

engine::DateTime GameTimeNow() {
  static const UnbiasedClock clock;
  return clock.Now();
}

bool DetailNamesSecret(std::string_view field) {
  std::string lower(field);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"password", "ticket", "token", "code", "signature", "secret"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

}  // namespace cloud_manager_detail

using namespace cloud_manager_detail;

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
    // A lockstep run waits for every answer before its next frame, so no game time passes
    // while a call is open and the game's time-out can never lapse; the wall-clock bound only
    // keeps a backend that stopped answering from holding the run forever. Calls go one at a
    // time so that the backend handles them in the same order on every run.
    const bool lockstep = engine::MainThread::Lockstep();
    client->SetSerial(lockstep);
    client->SetRequestTimeout(lockstep ? LOCKSTEP_WALL_TIMEOUT : REQUEST_TIMEOUT);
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
