#include "content/MenuServicesLocal.h"

#include "core/player/UserInfo.h"
#include "frontend/MenuServices.h"
#include "engine/Log.h"
#include "missions/GameManager.h"
#include "missions/MissionMenuHooks.h"
#include "player/PlayerManager.h"
#include "social/AnalyticsManager.h"

#include <cstdlib>
#include "store/AchievementManager.h"
#include "store/AchievementRequiredProperty.h"

using Achievements::AchievementRequiredProperty;

void InstallMenuServices() {
  MenuServices& services = MenuServices::Current();
  services.designEvent = [](const std::string& event, std::optional<float> value) {
    if (value) AnalyticsManager::NewDesignEvent(event, static_cast<int>(*value));
    else AnalyticsManager::NewDesignEvent(event);
  };
  services.designEventText = [](const std::string& event, const std::string& value) {
    // The hardware report's counts and the collected tier ("id:tier") travel as text here.
    if (event == "AchievementTierCompleted") {
      const auto colon = value.rfind(':');
      const int tier = colon == std::string::npos ? 0 : std::atoi(value.c_str() + colon + 1);
      AnalyticsManager::AchievementTierCompleted(event, value.substr(0, colon), tier);
    } else if (event == "GraphicsMemorySize" || event == "MaxTextureSize" || event == "ProcessorCount") {
      AnalyticsManager::NewDesignEvent(event, std::atoi(value.c_str()));
    } else {
      AnalyticsManager::NewDesignEvent(event, value);
    }
  };
  services.progressionEvent = [](bool completed, const std::string& map, const std::string& difficulty,
                                 const std::string& questType) {
    if (completed) AnalyticsManager::NewProgressionEventComplete(map, difficulty, questType);
    else AnalyticsManager::NewProgressionEventFail(map, difficulty, questType);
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
  mission.saveAchievements = [](UserInfo& player) {
    if (player.AchievementMan) player.AchievementMan->SaveInstance();
  };
}
