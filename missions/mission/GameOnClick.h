#pragma once

#include "engine/Component.h"

#include <string_view>

// The buttons of the in-mission pause menu, the failed popup and the results popup, told apart
// by the name of their own scene object.
class GameOnClick : public engine::Component {
 public:
  static constexpr std::string_view BTN_COMPLETE = "btnComplete";
  static constexpr std::string_view BTN_RESUME = "btnResume";
  static constexpr std::string_view BTN_REVIVE = "btnRevive";
  static constexpr std::string_view BTN_EXIT_MENU_FROM_PAUSE = "btnExitToMenuFromPause";
  static constexpr std::string_view BTN_EXIT_MENU_FAILED = "btnExitToMenuFailed";
  static constexpr std::string_view BTN_SETTINGS = "btnSettings";
  static constexpr std::string_view BTN_NETWORK_JOIN_RED = "btnJoinRed";
  static constexpr std::string_view BTN_NETWORK_JOIN_BLUE = "btnJoinBlue";

  void OnClick();

  const engine::MessageTable* Messages() const override;
};
