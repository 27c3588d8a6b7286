#include "backend/CloudManager.h"

#include "backend/CloudManagerShared.h"
#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "engine/Log.h"
#include "services/cloud/CloudClient.h"
#include "services/cloud/ConnectivityCheck.h"

#include <algorithm>
#include <atomic>
#include <memory>

using namespace cloud_manager_detail;

// Read-only data, the game clock, the connectivity check and the server functions.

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
  const engine::DateTime now = GameTimeNow();
  constexpr std::int64_t kTicksPerSecond = 10'000'000;
  return engine::DateTime(now.Ticks() - now.Ticks() % kTicksPerSecond, engine::DateTimeKind::Utc);
}

// ---- Connectivity ----

void CloudManager::CheckInternetCor(std::function<void(bool)> callback) {
  StartCoroutine(CheckInternet(std::move(callback)));
}

engine::Routine CloudManager::CheckInternet(std::function<void(bool)> callback) {
  const std::string address = SaveManager::DefaultValues::PING_CHECK();
  // The request waits on the network for up to a few seconds, on a worker rather than the frame.
  co_await engine::ToWorker();
  const services::ConnectivityCheck::Result result = services::ConnectivityCheck::Post(address);
  co_await engine::ToMain();
  if (result.ok) {
    if (callback) callback(true);
    if (result.body.find("200") != std::string::npos) engine::Log::Warning("CheckInternet menu: has internet");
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
