/*
 * Writes a team-mate's state into the entry's widgets. Widget references are tested before use, so
 * an entry lacking a label, sprite or tween still takes the other updates. Changing the icon or
 * name also ends a hit blink, which otherwise runs until its tween finishes.
 */
#include "player/hud/UIPlayerHUD.h"

#include "core/save/SaveManager.h"
#include "ui/TweenColor.h"
#include "ui/TweenScale.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <string>

namespace {
using Colors = SaveManager::Colors;
}

void UIPlayerHUD::SetPlayerIcon(const std::string& icon, int x, int y) {
  StopBlink();
  if (!playerIcon) return;
  playerIcon->SetSpriteName(icon);
  playerIcon->SetDimensions(x, y);
}

void UIPlayerHUD::SetPlayerName(const std::string& name) {
  StopBlink();
  PlayerName = name;
  if (lblPlayerName) lblPlayerName->SetText(name);
}

void UIPlayerHUD::SetPlayerColor(const engine::Color& c) {
  if (lblPlayerName) lblPlayerName->SetColor(c);
}

// The stored and shown number is clamped at zero, while colours change only outside 80 to 200: 150
// after 70 stays red.
void UIPlayerHUD::SetHealth(int health, int maxHealth) {
  if (health < 80) {
    if (playerIcon) playerIcon->SetColor(Colors::COLOR_RED);
    if (lblHealth) lblHealth->SetColor(Colors::COLOR_RED);
    if (sprHealth) sprHealth->SetColor(Colors::COLOR_RED_HP);
    if (health < 0) health = 0;
  } else if (health > 200) {
    if (playerIcon) playerIcon->SetColor(Colors::COLOR_WHITE);
    if (lblHealth) lblHealth->SetColor(Colors::COLOR_WHITE);
    if (sprHealth) sprHealth->SetColor(Colors::COLOR_GREEN_HP);
  }
  // A maxHealth of 0 or less gives an empty bar instead of a division by zero.
  if (sprHealth) sprHealth->SetFillAmount(maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f);
  if (lblHealth) lblHealth->SetText(std::to_string(health));
  lastHealth = health;
}

void UIPlayerHUD::SetArmor(int armor, int maxArmor) {
  if (sprArmor) sprArmor->SetFillAmount(maxArmor > 0 ? static_cast<float>(armor) / static_cast<float>(maxArmor) : 0.0f);
}

void UIPlayerHUD::SetHealthLabelColor(const engine::Color& c) {
  if (lblHealth) lblHealth->SetColor(c);
}

void UIPlayerHUD::AddCash(const std::string& text) {
  if (cashTween) {
    cashTween->ResetToBeginning();
    cashTween->PlayForward();
  }
  if (lblCash) lblCash->SetText(text);
}

void UIPlayerHUD::BlinkProfileHit() {
  if (!color) return;
  // The handler disables the tween at its end; rewinding lets a second hit restart a running
  // blink.
  color->SetOnFinished([this] { StopBlink(); });
  color->SetEnabled(true);
  color->ResetToBeginning();
  color->PlayForward();
}

void UIPlayerHUD::StopBlink() {
  if (color) color->SetEnabled(false);
}
