#include "frontend/MenuManager.h"

#include "backend/CloudManager.h"
#include "backend/LoginType.h"
#include "core/SaveManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "ui/UILabel.h"

void MenuManager::Start() {
  if (CloudManager* cloud = CloudManager::Live()) cloud->IsLoadingScene = false;
  engine::Time::SetTimeScale(1.0f);
  StartCoroutine(Init());
  StartCoroutine(FinishLoading());
}

engine::Routine MenuManager::FinishLoading() {
  co_await engine::WaitForSeconds(5.0f);
  finishedLoading = true;
  engine::Log::Info("MenuManager: Finished loading");
}

engine::Routine MenuManager::Init() {
  co_await engine::WaitForSeconds(0.2f);
  CloudManager* cloud = CloudManager::Live();
  RefreshStats();
  if (cloud) cloud->SetProfileData();
  BeginSave();
  if (!cloud) co_return;
  if (CloudManager::Version.empty()) cloud->GetVersion();
  LoginType type = LoginType::Login;
  cloud->GetLoginType(type);
  if (SaveManager::GetInt(SaveManager::SaveSettings::NAME_CHG_TIMES, 0) <= 0 &&
      (type == LoginType::Google || type == LoginType::GameCenter)) {
    if (cloud->DisplayName() != cloud->GameServicesPlayerName) cloud->UpdatePlayerName(cloud->GameServicesPlayerName);
  }
  cloud->Retries = 0;
  cloud->HideProgressPopup();
}

void MenuManager::RefreshStats() {
  CloudManager* cloud = CloudManager::Live();
  if (ui::UILabel* label = lblPlayerName.Get(); label && cloud) label->SetText(cloud->DisplayName());
}

void MenuManager::SaveStats() { StartCoroutine(SaveRoutine()); }

engine::Routine MenuManager::SaveRoutine() {
  // The record's write into the store runs off the main thread; the push follows it there.
  co_await engine::ToWorker();
  co_await engine::ToMain();
  if (CloudManager* cloud = CloudManager::Live()) cloud->SendUpdateToTheCloud();
}
