/*
 * Routes a click in the mission's menus by the name of the clicked object, so renaming a scene
 * object cuts it off from its action. Most actions go to the GameManager, and nothing happens
 * there if none exists. Leaving the mission asks the menu's confirm popup first when one is hooked
 * in.
 */
#include "missions/mission/GameOnClick.h"

#include "core/SoundManagerWrapper.h"
#include "core/settings/SettingsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "missions/GameManager.h"
#include "missions/MissionMenuHooks.h"

namespace {

// Checks that an engine is running before asking for its hooks, so callers must expect null.
MissionMenuHooks* MenuHooks() { return MissionMenuHooks::Available() ? &MissionMenuHooks::Current() : nullptr; }

void ConfirmExit(bool fromPause) {
  MissionMenuHooks* menu = MenuHooks();
  // Without a popup to ask the player, the exit goes straight to the GameManager as confirmed.
  if (menu && menu->showConfirmExit) {
    menu->showConfirmExit(fromPause);
  } else if (GameManager* game = GameManager::Instance()) {
    game->ConfirmExit(fromPause);
  }
}

}  // namespace

const engine::MessageTable* GameOnClick::Messages() const {
  static const auto table = engine::MessageTable::Of<GameOnClick>({{"OnClick", &GameOnClick::OnClick}});
  return &table;
}

void GameOnClick::OnClick() {
  const std::string& name = gameObject().name();
  // The resume button plays its own click.
  if (name != BTN_RESUME) SoundManagerWrapper::PlayClickSound();
  GameManager* game = GameManager::Instance();
  if (name == BTN_COMPLETE) {
    gameObject().SetActive(false);
    if (game) game->ExitToMainMenu();
  } else if (name == BTN_SETTINGS) {
    if (SettingsManager* settings = SettingsManager::Instance()) settings->ShowSettingsWindow();
  } else if (name == BTN_RESUME) {
    SoundManagerWrapper::PlayClickSound();
    if (game) game->ResumeGame(false);
    MissionMenuHooks* menu = MenuHooks();
    // With no menu or no hook the tutorial counts as finished, so menu is known to be non-null
    // whenever finished is false.
    const bool finished = !menu || !menu->tutorialFinished || menu->tutorialFinished();
    if (!finished && menu->restoreTutorialPanel) menu->restoreTutorialPanel();
  } else if (name == BTN_EXIT_MENU_FROM_PAUSE) {
    ConfirmExit(true);
  } else if (name == BTN_EXIT_MENU_FAILED) {
    ConfirmExit(false);
  } else if (name == BTN_REVIVE) {
    if (game) game->Revive();
  }
}
