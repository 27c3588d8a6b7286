#pragma once

#include "engine/Component.h"
#include "engine/Obscured.h"
#include "engine/Ref.h"
#include "missions/GameManager.h"

namespace ui {
class UILabel;
class UISprite;
class TweenAlpha;
}  // namespace ui
class UIMultiplayerLobby;

// A mode button of the matchmaking panel; the play button is one too, to show the level lock.
class UIGameModeItem : public engine::Component {
 public:
  MultiplayerGameMode GameMode = MultiplayerGameMode::SURVIVAL_COOP_PVE;
  engine::ObscuredBool isLocked;
  int requiredLevel = 0;
  engine::Ref<UIMultiplayerLobby> lobbyParent;
  engine::Ref<ui::UISprite> sprHighlight, sprLock, sprShade, sprIcon;
  engine::Ref<ui::UILabel> lblTitle, lblLvl;
  engine::Ref<ui::TweenAlpha> highLightAlpha;

  void OnClick();
  void SetLocked(bool locked, int level);
  void SetHighlight(bool highlighted);

  void OnEnable() override;
  const engine::MessageTable* Messages() const override;
};
