#pragma once

#include "missions/map/UIMapButtonParticle.h"

#include <string_view>

// The menu's rewarded-video button: glowing, captioned with the gold a video pays.
class UIAdButton : public UIMapButtonParticle {
 public:
  static constexpr std::string_view BTN_REWARDED_VIDEO = "btnRewardedVideo";
  static constexpr std::string_view LBL_TITLE = "lblTitle";

  void Aktivierung();
  void Deaktivierung();
  // Plays the click sound and offers the gold-paying video.
  void OnClick();
  // The caption of the rewarded-video button: "UI_FREE_GOLD" with the gold a video pays, in gold.
  void SetCaption();

  void Start() override;

  const engine::MessageTable* Messages() const override;
};
