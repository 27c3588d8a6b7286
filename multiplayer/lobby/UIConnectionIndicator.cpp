/*
 * Polls the connection from a coroutine that waits two seconds before each Check. OnEnable and a
 * return from pause both restart it, and OnDisable ends it. Check either asks for an internet
 * test, in the first scene, or updates the icon and label from the room client.
 */
#include "multiplayer/lobby/UIConnectionIndicator.h"

#include "backend/CloudManager.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "frontend/UILoadingPanel.h"
#include "missions/LevelManager.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

engine::Color UIConnectionIndicator::GetPingColor(int ping) {
  using Colors = SaveManager::Colors;
  // A negative ping stays white; 150 is still green, 151 to 250 gold, and 251 or more red.
  if (ping < 0) return Colors::COLOR_WHITE;
  if (ping <= 150) return Colors::COLOR_GREEN_HP;
  if (ping <= 250) return Colors::COLOR_GOLD;
  return Colors::COLOR_TEAM_RED;
}

void UIConnectionIndicator::Init() {
  if (!sprConnIcon) sprConnIcon = GetComponent<ui::UISprite>();
  if (!lblPing) lblPing = GetComponentInChildren<ui::UILabel>(true);
}

void UIConnectionIndicator::StartUpdate() {
  // A return from pause can find the routine of OnEnable still running; without the stop, two
  // would poll side by side.
  if (routine_.IsRunning()) StopCoroutine(routine_);
  update = true;
  routine_ = StartCoroutine(UpdateConnection());
}

void UIConnectionIndicator::StopUpdate() {
  update = false;
  if (routine_.IsRunning()) StopCoroutine(routine_);
}

void UIConnectionIndicator::OnEnable() {
  Init();
  StartUpdate();
}

void UIConnectionIndicator::OnDisable() { StopUpdate(); }

void UIConnectionIndicator::OnApplicationPause(bool paused) {
  if (!paused && gameObject().activeInHierarchy()) StartUpdate();
}

engine::Routine UIConnectionIndicator::UpdateConnection() {
  co_await engine::WaitForSeconds(2.0f);
  while (update) {
    Check();
    co_await engine::WaitForSeconds(2.0f);
  }
}

void UIConnectionIndicator::Check() {
  if (LevelManager::IsInitScene()) {
    CloudManager* cloud = CloudManager::Live();
    // No test is asked for while a scene loads. The callback checks a Ref to this component and
    // looks the cloud manager up again, so an answer that comes after either is gone is dropped.
    if (cloud && !cloud->IsLoadingScene)
      cloud->CheckInternetCor([self = engine::Ref<UIConnectionIndicator>(this)](bool has) {
        if (self.Get())
          if (CloudManager* live = CloudManager::Live()) live->HasInternet(has);
      });
    return;
  }
  Init();
  NetworkManager* network = NetworkManager::Instance();
  ui::UISprite* icon = sprConnIcon.Get();
  if (network && network->IsConnected()) {
    const int ping = NetworkManager::Client().RoundTripTime();
    if (lblPing) lblPing->SetText(std::to_string(ping) + " ms");
    if (icon) icon->SetColor(GetPingColor(ping));
  } else {
    // Runs again on each poll while the connection stays down, so Disconnected is called about
    // every two seconds.
    if (network) network->Disconnected();
    if (LevelManager::IsMainMenu()) {
      engine::Log::Warning("UIConnectionIndicator: not connected to the room service");
      if (UILoadingPanel* panel = engine::FindObjectOfType<UILoadingPanel>()) panel->Deactivate();
    }
    if (icon) icon->SetColor(SaveManager::Colors::COLOR_TEAM_RED);
  }
  // The label copies the icon's colour; without an icon it keeps its own.
  if (lblPing && icon) lblPing->SetColor(icon->color());
}
