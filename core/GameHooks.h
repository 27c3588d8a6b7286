#pragma once

#include <functional>
#include <string>

class PlayerInputTarget;
class StoreButton;

// What the foundation's settings, platform and store widgets ask of the subsystems above it
// (backend client, popups, main menu, mission controller, local player, store). The foundation
// may not include those folders, so the game's start-up fills these in for the running engine;
// a hook left empty is skipped.
struct GameHooks {
  // Popup kinds the foundation opens (the popups' own numbering).
  static constexpr int POPUP_CONFIRM_LOGOUT = 8;
  static constexpr int POPUP_NOTICE = 14;

  // Backend client (the push of changed keys is RecordHooks::pushChangedKeys).
  std::function<void()> clearLogin;            // forgets the stored login
  std::function<void()> appQuit;               // quits a few seconds later

  // Popups; messages and titles arrive localised.
  std::function<void(int type, const std::string& message, const std::string& title, bool showOK)> showPopupNotice;
  std::function<void(int type, const std::string& message, const std::string& title, bool exitGame,
                     std::function<void()> retry)>
      showPopupConnectionNotice;

  // Main menu: marks the store and the character equipment panels as covered by an overlay.
  std::function<void(bool covered)> setStoreOverlays;

  // Social: opens the support e-mail.
  std::function<void()> redirectToSupport;

  // Mission controller.
  std::function<void(bool show)> setShowCursor;
  std::function<void()> pauseKeyboardHelp;
  // The map scene now loaded; empty outside a map.
  std::function<std::string()> lastLoadedScene;

  // The local player's input component; nullptr when there is no local player.
  std::function<PlayerInputTarget*()> localPlayerInput;

  // Store: the action of a store button that was clicked.
  std::function<void(StoreButton&)> storeButtonClicked;

  // The hooks of the running engine (each engine starts with none).
  static GameHooks& Current();
};
