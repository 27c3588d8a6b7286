#pragma once

#include "core/widgets/UIBaseStore.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ui {
class UILabel;
}
class UIMultiplayerStatItem;

// The scoreboard: the room's players best score first, or one team's players in the team
// modes, with the team scores and, after the round, the winner. It refreshes itself every 5 s of
// game time while it is shown.
class UIMultiplayerStatsPanel : public UIBaseStore {
 public:
  static constexpr float REFRESH_SECONDS = 5.0f;

  bool IsTeamView = false;
  std::uint8_t Team = 0;  // 1 red, 2 blue
  std::optional<std::vector<engine::Ref<UIMultiplayerStatItem>>> statItems;
  bool refresh = false;
  engine::Ref<ui::UILabel> lblRed, lblBlue, lblRedScore, lblBlueScore;
  engine::Ref<ui::UILabel> lblBest, lblWinner;

  void RefreshItems();
  void Clear();
  UIMultiplayerStatItem* CreateItem();
  // How many times the rows were rebuilt; for logs and tests.
  int RefreshCount() const { return refreshCount_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine RefreshLoop();
  void RefreshTeamLabels();
  void RefreshWinnerLine();

  engine::RoutineHandle loop_;
  int refreshCount_ = 0;
};
