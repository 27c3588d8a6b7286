#include "backend/CloudManager.h"

#include "backend/CloudManagerShared.h"
#include "backend/CloudRules.h"
#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "services/cloud/CloudClient.h"

#include <algorithm>
#include <atomic>
#include <memory>

using namespace cloud_manager_detail;

// The push of changed save keys.

// ---- Push of changed keys ----

void CloudManager::SendUpdateToTheCloud() {
  if (!SaveManager::HasModifiedKeys()) return;
  if (isSendingData) {
    // The push in flight sends these keys when it ends; the retry covers a push that fails.
    ScheduleRetrySend();
    return;
  }
  CloudRules::Batch batch = CloudRules::CollectBatch(&SaveManager::TakeModifiedKey, &SaveManager::HasModifiedKeys,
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
  switch (CloudRules::NextAfterSuccess(SaveManager::HasModifiedKeys(), chainedSends_, MAX_CHAINED_PUSHES)) {
    case CloudRules::AfterPush::Nothing:
      chainedSends_ = 0;
      break;
    case CloudRules::AfterPush::SendNow:
      ++chainedSends_;
      SendUpdateToTheCloud();
      break;
    case CloudRules::AfterPush::SendLater:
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
