#include "content/MenuServicesLocal.h"

#include "core/player/UserInfo.h"
#include "frontend/MenuServices.h"
#include "missions/GameManager.h"
#include "player/PlayerManager.h"
#include "social/AnalyticsManager.h"
#include "store/AchievementManager.h"
#include "store/AchievementRequiredProperty.h"

using Achievements::AchievementRequiredProperty;

void InstallMenuServices() {
  MenuServices& services = MenuServices::Current();
  services.designEvent = [](const std::string& event, std::optional<float>) { AnalyticsManager::NewDesignEvent(event); };
  services.designEventText = [](const std::string& event, const std::string&) { AnalyticsManager::NewDesignEvent(event); };
  services.uncollectedAchievements = [](UserInfo& player) {
    return player.AchievementMan ? player.AchievementMan->GetUncollectedCount() : 0;
  };
  services.debugAchievementProgress = [](UserInfo& player, int amount, bool kills) {
    if (!player.AchievementMan) return;
    using P = AchievementRequiredProperty;
    player.AchievementMan->IncrementProgress(GameType::LOCAL, kills ? P::KILL_ZOMBIES : P::COMPLETE_MISSIONS, amount);
    player.AchievementMan->IncrementProgress(GameType::NETWORK, kills ? P::KILL_ENEMIES : P::COMPLETE_MISSIONS, amount);
    player.AchievementMan->SaveInstance();
  };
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
}
