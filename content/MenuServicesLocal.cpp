#include "content/MenuServicesLocal.h"

#include "core/player/UserInfo.h"
#include "frontend/MenuServices.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "missions/GameManager.h"
#include "missions/MissionMenuHooks.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/PlayerManager.h"
#include "player/SmoothMouseLook.h"
#include "store/UIIAPManager.h"
#include "social/AnalyticsManager.h"
#include "store/AchievementManager.h"
#include "store/AchievementRequiredProperty.h"

using Achievements::AchievementRequiredProperty;

void InstallMenuServices() {
  MenuServices& services = MenuServices::Current();
  services.designEvent = [](const std::string& event, std::optional<float>) { AnalyticsManager::NewDesignEvent(event); };
  services.designEventText = [](const std::string& event, const std::string&) { AnalyticsManager::NewDesignEvent(event); };
  // The mission scene's controller and player, reached while a mission runs.
  services.isNetworkGame = [] {
    const GameManager* game = GameManager::Instance();
    return game && game->IsNetworkGame();
  };
  services.exitToMainMenu = [] {
    if (GameManager* game = GameManager::Instance()) game->ExitToMainMenu();
  };
  services.invokeMissionEnd = [](bool failed) {
    if (GameManager* game = GameManager::Instance()) game->InvokeMissionEnd(failed);
  };
  services.selectNoWeapon = [] {
    if (PlayerManager* player = PlayerManager::Instance()) player->SelectNoWeapon();
  };
  // The guided tutorial's hold on the local player during its mission steps.
  services.setFreezes = [](bool controls, bool fire, bool reload, bool buyAmmo) {
    const PlayerManager* player = engine::FindObjectOfType<PlayerManager>();
    InputControl* input = player && player->fpsPlayer ? player->fpsPlayer->InputComponent.Get() : nullptr;
    if (!input) return;
    input->FreezeControls = controls;
    input->FreezeFire = fire;
    input->FreezeReload = reload;
    input->FreezeBuyAmmo = buyAmmo;
  };
  services.setCountRotation = [](bool counting) {
    if (engine::FindObjectOfType<PlayerManager>()) SmoothMouseLook::SetCountRotationNow(counting);
  };

  // The mission books its achievements into the record's manager, the property named as the
  // store names it.
  MissionMenuHooks& mission = MissionMenuHooks::Current();
  mission.incrementAchievement = [](UserInfo& player, GameType gameType, std::string_view property, int amount) {
    if (!player.AchievementMan) return;
    for (int value = 0; value <= static_cast<int>(AchievementRequiredProperty::KILL_ENEMIES); ++value) {
      const auto candidate = static_cast<AchievementRequiredProperty>(value);
      if (Achievements::MemberName(candidate) != property) continue;
      player.AchievementMan->IncrementProgress(gameType, candidate, amount);
      return;
    }
    engine::Log::Warning("incrementAchievement: no achievement property named " + std::string(property));
  };
  mission.showNotEnoughGold = [](int missing) { UIIAPManager::ShowNotEnoughPopup(CoinType::GOLD, missing); };
  mission.saveAchievements = [](UserInfo& player) {
    if (player.AchievementMan) player.AchievementMan->SaveInstance();
  };
}
