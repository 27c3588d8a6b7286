/*
 * Declares the component that sits on a menu button and finds its action from the name of its own
 * object. OnClick and Close compare that name with the constants below, so one class serves all
 * these buttons and needs no setting for the action itself.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string_view>

namespace ui {
class UISprite;
}

// The main menu's buttons: the click chooses what to do by the object's name; the close buttons
// of the menu's panels also answer the device's back key.
class MenuOnClick : public engine::Component {
 public:
  // The comparison is exact and case-sensitive, so a constant and the name of its scene object
  // must be changed together; a name that matches nothing runs no branch.
  static constexpr std::string_view BTN_OPEN_STORE = "btnStore";
  static constexpr std::string_view BTN_OPEN_CHARACTER = "btnCharacter";
  static constexpr std::string_view BTN_OPEN_ACHIEVEMENTS = "btnAchievements";
  static constexpr std::string_view BTN_OPEN_LEADERBOARDS = "btnLeaderboards";
  static constexpr std::string_view BTN_OPEN_SOCIAL = "btnSocial";
  static constexpr std::string_view BTN_OPEN_FB = "btnFBPage";
  static constexpr std::string_view BTN_OPEN_CHAT = "btnChat";
  static constexpr std::string_view BTN_BUY_VIP = "btnBuyVip";
  static constexpr std::string_view BTN_CLOSE_STORE = "btnCloseStore";
  static constexpr std::string_view BTN_CLOSE_CHARACTER = "btnCloseCharacter";
  static constexpr std::string_view BTN_CLOSE_ACHIEVEMENTS = "btnCloseAchievements";
  static constexpr std::string_view BTN_CLOSE_DAILY = "btnCloseDaily";
  static constexpr std::string_view BTN_PLAY = "btnPlay";
  static constexpr std::string_view BTN_FIGHT = "btnFight";
  static constexpr std::string_view BTN_SETTINGS = "btnOptions";
  static constexpr std::string_view BTN_PLAYER = "btnPlayer";
  static constexpr std::string_view BTN_INBOX_NEWS = "btnInboxNews";
  // Start looks at the part before the underscore, so both game services names must keep the
  // btnGameServices prefix to get the icon.
  static constexpr std::string_view BTN_GAME_SERVICES_LEADERBOARDS = "btnGameServices_Leaderboards";
  static constexpr std::string_view BTN_GAME_SERVICES_ACHIVS = "btnGameServices_Achivs";
  static constexpr std::string_view BTN_DAILY_CHALLENGE = "btnDailyChallenge";
  static constexpr std::string_view BTN_MULTIPLAYER = "btnMulti";
  // In the settings window: starts the guided tutorial again.
  static constexpr std::string_view BTN_RESTART_TUTORIAL = "btnRestartTutorial";

  // May stay unset: Start then leaves the icon alone.
  engine::Ref<ui::UISprite> gameServicesIcon;

  void OnClick();
  // Called by OnClick and by LateUpdate, so what is added here also answers the back key.
  void Close();

  void Start() override;
  void LateUpdate() override;

  const engine::MessageTable* Messages() const override;
};
