#include "frontend/MenuManager.h"

#include "backend/CloudManager.h"
#include "backend/LoginType.h"
#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/SoundManagerWrapper.h"
#include "core/player/UserInfo.h"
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
  CurrentPlayer = std::make_shared<UserInfo>();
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
  if (const UserInfo* player = CurrentPlayer.get()) {
    if (ui::UILabel* label = lblCash.Get()) label->SetText(Helpers::GetStringWithCommas(player->Cash.value()));
    if (ui::UILabel* label = lblGeld.Get()) label->SetText(Helpers::GetStringWithCommas(player->Geld.value()));
  }
  CloudManager* cloud = CloudManager::Live();
  if (ui::UILabel* label = lblPlayerName.Get(); label && cloud) label->SetText(cloud->DisplayName());
}

void MenuManager::SubtractSaveStats(CoinType coin, int amount, bool playSound) {
  if (UserInfo* player = CurrentPlayer.get()) player->SubtractCoinFromInstance(coin, amount);
  SaveStats();
  RefreshStats();
  if (playSound) SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_TRANSACTION, 1.0f);
}

void MenuManager::SaveStats() { StartCoroutine(SaveRoutine()); }

engine::Routine MenuManager::SaveRoutine() {
  // The record's write into the store runs off the main thread; the push follows it there.
  const std::shared_ptr<UserInfo> player = CurrentPlayer;
  co_await engine::ToWorker();
  if (player && player->IsLoaded()) player->SaveInstanceToDisk(false);
  co_await engine::ToMain();
  if (CloudManager* cloud = CloudManager::Live()) cloud->SendUpdateToTheCloud();
}
