/*
 * Connects lower-level code to the game's upper layers through registries and callbacks, so that
 * the lower code can reach the backend, menus and popups without holding on to them.
 * RegisterContent fills the registries (scene builders, templates, sounds, text, JSON types) and
 * then hands over the data sources and hooks that read live state. InstallGameHooks does the same
 * for the GameHooks object that is current when it runs. The callbacks capture nothing and find
 * their target when they are called, so they can be installed before a CloudManager, MenuManager
 * or PopupManager exists, and they skip the work if there is none.
 */
#include "content/Content.h"
#include "social/AnalyticsManager.h"

#include "content/EmbeddedResources.h"
#include "content/MissionTemplates.h"

#include "backend/CloudManager.h"
#include "backend/SpawnAction.h"
#include "content/scenes/MultiplayerLobby.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/maps/Maps.h"
#include "content/templates/CombatTemplates.h"
#include "content/templates/Templates.h"
#include "content/templates/FlagTemplates.h"
#include "core/GameClock.h"
#include "content/MenuServicesLocal.h"
#include "core/GameHooks.h"
#include "core/items/ItemManager.h"
#include "core/text/LocMan.h"
#include "core/player/RecordHooks.h"
#include "core/TitleData.h"
#include "backend/TitleKeys.h"
#include "backend/Upgrade.h"
#include "store/AchievementManager.h"
#include "store/StoreHooks.h"
#include "store/UIStore.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "frontend/MenuManager.h"
#include "frontend/PopupManager.h"
#include "missions/LevelManager.h"
#include "core/player/PlayerScoreItem.h"
#include "player/manager/PlayerTags.h"
#include "social/UISocialManager.h"

#include <mutex>

// Later calls return at once, and a call made while the first is still running waits for it. If a
// step throws, the flag stays unset and the next call repeats the whole list from the top.
void RegisterContent() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_INIT_SCENE), BuildLoadMainScene);
    engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_MAINMENU), BuildMainMenuScene);
    engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_GAME), BuildGameScene);
    engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_MATCHMAKING_SCENE), BuildMatchmakingScene);
    engine::SceneManager::RegisterScene("PlayerTestMap", BuildPlayerTestMapScene);
    RegisterMapScenes();
    PlayerTags::Register();
    RegisterPlayerTemplates();
    RegisterWeaponTemplates();
    RegisterPlayerSounds();
    RegisterWeaponEffectTemplates();
    RegisterCombatHudTemplates();
    RegisterCombatSounds();
    RegisterGameSounds();
    RegisterFlagTemplates();
    LocMan::RegisterResource();
    engine::Resources::RegisterText(std::string(ItemManager::INVENTORY_RESOURCE), kEmbeddedInventory);
    SpawnAction::RegisterJson();
    RegisterMissionTemplates();
    PlayerScoreItem::RegisterJson();
    // Read on each request, so a table cached later is picked up; until then the source yields an
    // empty list.
    PlayerScoreItem::SetScoreTableSource(
        [] { return TitleKeys::CachedMultiScores.value_or(std::vector<PlayerScoreItem>{}); });
    GameClock::SetSource([] { return CloudManager::GetServerTime(); });
    TitleData::SetSource([](std::string_view key) { return CloudManager::GetTitleDataCached(key); });
    TitleData::SetStartingValuesSource(
        [] { return TitleData::StartingValues{TitleKeys::CachedCash, TitleKeys::CachedGold, TitleKeys::CachedHP}; });
    // The player record pushes and reports bad title data through the backend client, on the
    // main thread where the client runs.
    RecordHooks::Hooks records = RecordHooks::Get();
    // The lookup sits inside the posted task because the manager may appear or go away between the
    // post and the run.
    records.pushChangedKeys = [] {
      engine::MainThread::Post([] {
        if (CloudManager* cloud = CloudManager::Live()) cloud->SendUpdateToTheCloud();
      });
    };
    records.handleBackendError = [] {
      engine::MainThread::Post([] {
        if (CloudManager* cloud = CloudManager::Live()) cloud->HandleError();
      });
    };
    records.isMainMenu = [] { return LevelManager::IsMainMenu(); };
    StoreHooks::Fill(records, [] {
      MenuManager* menu = engine::FindObjectOfType<MenuManager>();
      return menu ? menu->MainStore.Get() : nullptr;
    });
    // Hands over the finished set by move, so every hook has to be assigned to records above this
    // point.
    RecordHooks::Set(std::move(records));
    // The actions are matched by position. The first ignores the record it is given and saves
    // through the menu.
    UIStore::SetMenuActions({
        [](UserInfo&) {
          if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->SaveStats();
        },
        [] {
          if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->RefreshStats();
        },
        [](const std::string& currency, int amount, const std::string& type, const std::string& id) {
          AnalyticsManager::NewResourceEventSink(currency, static_cast<float>(amount), type, id);
        },
    });
    // The achievements read the list the login checked, and rebuild once after a data-version
    // change.
    Achievements::AchievementManager::SetSources({
        [] { return TitleKeys::CachedAchivs; },
        [] {
          // Copies the flag before clearing it, so one upgrade is reported once: the first call
          // returns true, the next false until the flag is set again.
          const bool rebuild = Upgrade::IsUpgradingAchivs;
          Upgrade::IsUpgradingAchivs = false;
          return rebuild;
        },
    });
  });
}

void InstallGameHooks() {
  InstallMenuServices();
  GameHooks& hooks = GameHooks::Current();
  hooks.clearLogin = [] {
    if (CloudManager* cloud = CloudManager::Live()) cloud->ClearLogin();
  };
  // The quit work runs as a coroutine on the manager, so it may still be in progress when this
  // hook returns.
  hooks.appQuit = [] {
    if (CloudManager* cloud = CloudManager::Live()) cloud->StartCoroutine(cloud->AppQuit());
  };
  // The type arrives as a plain int and is cast unchecked, so callers must pass a valid PopupType
  // value.
  hooks.showPopupNotice = [](int type, const std::string& message, const std::string& title, bool showOK) {
    if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
      popups->ShowPopupNotice(static_cast<PopupType>(type), message, title, showOK);
  };
  // With no PopupManager the notice is dropped and retry is destroyed without being called, so
  // callers can't count on it running.
  hooks.showPopupConnectionNotice = [](int type, const std::string& message, const std::string& title, bool exitGame,
                                       std::function<void()> retry) {
    if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
      popups->ShowPopupConnectionNotice(static_cast<PopupType>(type), message, title, exitGame, std::move(retry));
  };
  hooks.setStoreOverlays = [](bool covered) {
    if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->SetStoreOverlays(covered);
  };
  hooks.redirectToSupport = [] { UISocialManager::RedirectToSupport(); };
}
