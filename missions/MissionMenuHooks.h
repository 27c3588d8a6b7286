#pragma once

#include "core/GameType.h"
#include "engine/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QuestInfo;
class UIMapElement;
class UserInfo;

// What the mission map, the briefing and the quest generator ask of the main menu, the store,
// the guided tutorial and the loading screen. Those live above the missions, so the menu fills
// these in for the running engine; a hook left empty is skipped (or, where the action cannot be
// done without it, logged).
struct MissionMenuHooks {
  // Tutorial actions the map and the briefing report.
  static constexpr std::string_view IN_MENU_BEGIN_MISSION = "IN_MENU_BEGIN_MISSION";
  static constexpr std::string_view IN_MENU_FIGHT = "IN_MENU_FIGHT";

  // The menu's player record; none outside the menu.
  std::function<std::shared_ptr<UserInfo>()> menuPlayer;
  // Records the quest of that id as selected, lights the button and, when asked, opens the
  // briefing.
  std::function<void(UIMapElement& button, const std::string& questId, bool showBriefing)> selectQuest;
  std::function<void()> showHideStore;
  // Centres the store's list on an item.
  std::function<void(const std::string& itemId)> centerStoreOn;
  // Starts the menu controller's initialisation again (records, quests, mission buttons).
  std::function<void()> restartMenuInit;
  // The menu's colour of the quest's difficulty; white when empty.
  std::function<engine::Color(const QuestInfo& quest)> difficultyColor;
  // Whether the guided tutorial is finished (finished when empty), and an action it receives.
  std::function<bool()> tutorialFinished;
  std::function<void(std::string_view action)> tutorialAction;
  // Hands a solo mission to the loading screen: game type LOCAL, the map scene as its picture
  // key, the picture shown, the status text. The loading screen stores the selected quest's id
  // and loads the scene.
  std::function<void(const std::string& mapScene, const std::string& picture, const std::string& status)> loadMission;

  // ---- The mission's way through the front end ----
  // The loading screen's game type for the scene being started; LOCAL when empty.
  std::function<GameType()> loadingGameType;
  // The loading screen's status line.
  std::function<void(const std::string& status)> setLoadingStatus;
  // Opens the results popup with GameManager::Results (title, counters, outcome).
  std::function<void()> showMissionResults;
  // Shows the loading screen over the way back to the menu with GameManager::ExitPicture; the
  // mission controller then loads "MainMenu" itself.
  std::function<void()> exitToMainMenu;
  // Opens the confirm-exit popup; its confirmation calls GameManager::ConfirmExit. When empty
  // the exit counts as confirmed.
  std::function<void(bool fromPause)> showConfirmExit;
  // Continues the guided tutorial in the mission (after 2 s, when it is not finished).
  std::function<void()> continueTutorial;
  // Shows the tutorial's panel again when it was showing before the pause.
  std::function<void()> restoreTutorialPanel;
  // The store's not-enough-currency notice for gold, with the missing amount.
  std::function<void(int missing)> showNotEnoughGold;
  // Achievement progress of the record (property by its name, e.g. "CASH_EARNED") and its save.
  std::function<void(UserInfo& player, GameType gameType, std::string_view property, int amount)> incrementAchievement;
  std::function<void(UserInfo& player)> saveAchievements;
  // An analytics design event such as "UseRevive".
  std::function<void(std::string_view event)> designEvent;
  // Tells the player that the mission's results could not be saved.
  std::function<void()> showSaveFailed;

  // The hooks of the running engine (each engine starts with none).
  static MissionMenuHooks& Current();
  // False outside a running engine, where no hook is reached.
  static bool Available();
};
