/*
 * Connects the menus, the player code and the mission code to the managers that do their work, by
 * filling three tables of callbacks: MenuServices, PlayerTutorialHooks and MissionMenuHooks. The
 * callbacks capture nothing and look up their manager when they run, so they can be installed
 * before a mission scene exists. Those that need a scene object do nothing, or answer false, while
 * it is absent.
 */
#include "content/MenuServicesLocal.h"

#include "core/player/UserInfo.h"
#include "frontend/MenuServices.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "missions/GameManager.h"
#include "missions/MissionMenuHooks.h"
#include "frontend/UITutorialManager.h"
#include "player/body/FPSPlayer.h"
#include "player/input/InputControl.h"
#include "player/input/PlayerTutorialHooks.h"
#include "player/input/SmoothMouseLook.h"
#include "player/manager/PlayerManager.h"
#include "store/UIIAPManager.h"
#include "social/AnalyticsManager.h"

#include <cstdlib>
#include "store/AchievementManager.h"
#include "store/AchievementRequiredProperty.h"

using Achievements::AchievementRequiredProperty;

void InstallMenuServices() {
  MenuServices& services = MenuServices::Current();
  services.designEvent = [](const std::string& event, std::optional<float> value) {
    // The cast drops the fraction: 2.9 is sent as 2. An event without a value uses the overload
    // that takes the name alone.
    if (value) AnalyticsManager::NewDesignEvent(event, static_cast<int>(*value));
    else AnalyticsManager::NewDesignEvent(event);
  };
  services.designEventText = [](const std::string& event, const std::string& value) {
    // The hardware report's counts and the collected tier ("id:tier") travel as text here.
    if (event == "AchievementTierCompleted") {
      // The last colon splits the text, so an id may itself hold colons: "a:b:3" gives id "a:b"
      // and tier 3. Without a colon the tier is 0 and substr(0, npos) passes the whole text as the
      // id.
      const auto colon = value.rfind(':');
      const int tier = colon == std::string::npos ? 0 : std::atoi(value.c_str() + colon + 1);
      AnalyticsManager::AchievementTierCompleted(event, value.substr(0, colon), tier);
    } else if (event == "GraphicsMemorySize" || event == "MaxTextureSize" || event == "ProcessorCount") {
      // These counts are sent as numbers; atoi turns text that does not start with a number into
      // 0.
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
  services.setFreezes = [](bool controls, bool fire, bool reload, bool buyAmmo) {
    const PlayerManager* player = PlayerManager::Instance();
    const FPSPlayer* body = player ? player->FPSPlayerObj() : nullptr;
    // Player, body and input are looked up one after another, and a gap anywhere leaves the null
    // that the next line returns on. The four flags are therefore set together or not at all.
    InputControl* input = body ? body->InputComponent.Get() : nullptr;
    if (!input) return;
    input->FreezeControls = controls;
    input->FreezeFire = fire;
    input->FreezeReload = reload;
    input->FreezeBuyAmmo = buyAmmo;
  };
  services.setCountRotation = [](bool counting) { SmoothMouseLook::SetCountRotationNow(counting); };

  // What the player tells the guided tutorial of the scene, when there is one.
  PlayerTutorialHooks& tutorial = PlayerTutorialHooks::Current();
  tutorial.unfinished = [] {
    // With no tutorial manager in the scene the answer is false, so a scene without a tutorial has
    // nothing unfinished.
    const UITutorialManager* manager = engine::FindObjectOfType<UITutorialManager>();
    return manager && !manager->tutFinished;
  };
  tutorial.receiveAction = [](PlayerTutorialHooks::Action action) {
    using Tazmir::Tutorial::TutorialID;
    UITutorialManager* manager = UITutorialManager::Instance();
    if (!manager) return;
    switch (action) {
      case PlayerTutorialHooks::Action::Shoot: manager->ReceiveAction(TutorialID::IN_GAME_SHOOT); break;
      case PlayerTutorialHooks::Action::Reload: manager->ReceiveAction(TutorialID::IN_GAME_RELOAD); break;
      case PlayerTutorialHooks::Action::BuyAmmo: manager->ReceiveAction(TutorialID::IN_GAME_BUY_AMMO); break;
    }
  };
  tutorial.setInitialRotation = [](const engine::Vector3& euler) {
    if (UITutorialManager* manager = UITutorialManager::Instance()) manager->SetInitialRotation(euler.x, euler.y, euler.z);
  };
  tutorial.reportRotation = [](const engine::Vector3& euler) {
    if (UITutorialManager* manager = UITutorialManager::Instance()) {
      // The new angles are stored first because the check takes no arguments and works from the
      // manager's own state.
      manager->currentRot = euler;
      manager->CheckRotationDifference();
    }
  };

  // The mission books its achievements into the record's manager, the property named as the
  // store names it.
  MissionMenuHooks& mission = MissionMenuHooks::Current();
  mission.incrementAchievement = [](UserInfo& player, GameType gameType, std::string_view property, int amount) {
    if (!player.AchievementMan) return;
    // Walks the enum by value from 0 to KILL_ENEMIES, both included, comparing each member's name
    // with the given one. A property placed after KILL_ENEMIES would not be found and would end in
    // the warning below, so this bound has to follow the enum.
    for (int value = 0; value <= static_cast<int>(AchievementRequiredProperty::KILL_ENEMIES); ++value) {
      const auto candidate = static_cast<AchievementRequiredProperty>(value);
      if (Achievements::MemberName(candidate) != property) continue;
      player.AchievementMan->IncrementProgress(gameType, candidate, amount);
      return;
    }
    // Reached only when no name matched; no progress is booked then.
    engine::Log::Warning("incrementAchievement: no achievement property named " + std::string(property));
  };
  mission.showNotEnoughGold = [](int missing) { UIIAPManager::ShowNotEnoughPopup(CoinType::GOLD, missing); };
  mission.saveAchievements = [](UserInfo& player) {
    if (player.AchievementMan) player.AchievementMan->SaveInstance();
  };
}
