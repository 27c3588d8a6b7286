#pragma once

#include <functional>
#include <string>

// What the flags, the feed and the spectator ask of the match HUD that the match controller
// owns: the centre message for a while, and the HUD giving way to the spectator. The gameplay
// scene fills them; each left empty is skipped.
struct MatchHudHooks {
  std::function<void(const std::string& text, float seconds)> setPopupLabel;
  std::function<void(bool spectating)> setSpectateHUD;

  static MatchHudHooks& Get();
  static void SetPopupLabel(const std::string& text, float seconds);
  static void SetSpectateHUD(bool spectating);
};
