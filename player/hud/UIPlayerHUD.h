#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>

namespace ui {
class UILabel;
class UISprite;
class TweenColor;
class TweenScale;
}

// One entry of the team-mate HUD: a player's icon, name, health bar and number, and the cash the
// local player has earned.
class UIPlayerHUD : public engine::Component {
 public:
  bool IsActive = false;
  std::string PlayerName;
  std::string PlayerID;  // the shown player's backend id; empty for none
  engine::Ref<ui::UISprite> sprHealth, sprArmor, playerIcon;
  engine::Ref<ui::UILabel> lblHealth, lblPlayerName, lblCash;
  engine::Ref<ui::TweenColor> color;
  engine::Ref<ui::TweenScale> cashTween;
  int lastHealth = 0;
  int highestHealth = 0;

  void SetPlayerIcon(const std::string& icon, int x, int y);
  void SetPlayerName(const std::string& name);
  void SetPlayerColor(const engine::Color& c);
  // Below 80 the entry turns red, above 200 white with a green bar; between, it keeps its colours.
  void SetHealth(int health, int maxHealth);
  void SetArmor(int armor, int maxArmor);
  void SetHealthLabelColor(const engine::Color& c);
  void AddCash(const std::string& text);
  void BlinkProfileHit();
  void StopBlink();
};
