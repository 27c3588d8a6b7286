#pragma once

#include "engine/Component.h"
#include "engine/Obscured.h"
#include "engine/Ref.h"

#include <string>

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

// One scoreboard row: rank, name, kills, deaths, score, ping in its colour, country flag and VIP
// mark. A click opens that player's menu.
class UIMultiplayerStatItem : public engine::Component {
 public:
  engine::Ref<ui::UILabel> lblCounter, lblPlayerName, lblKills, lblDeaths, lblScore, lblPing;
  engine::Ref<ui::UISprite> playerIcon, sprVip, sprHighlight, sprBgSprite;
  engine::ObscuredString userID;

  void SetStats(const std::string& icon, const std::string& name, const std::string& id, int kills, int deaths,
                int score, int ping, const std::string& rank, bool isVip);
  void SetHighlight(bool on);
  bool IsHighlighted() const;
  void OnClick();

  const engine::MessageTable* Messages() const override;
};
