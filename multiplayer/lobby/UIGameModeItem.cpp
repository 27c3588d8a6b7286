/*
 * Draws one mode button and hands its click to the parent lobby. The lobby drives the rest:
 * SetLocked stores the lock and switches its widgets, and SetHighlight shows the selection.
 * OnEnable takes title and icon from GameMode, so GameMode has to be set before the object is
 * enabled.
 */
#include "multiplayer/lobby/UIGameModeItem.h"

#include "core/text/LocMan.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/lobby/UIMultiplayerLobby.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

const engine::MessageTable* UIGameModeItem::Messages() const {
  static const auto table = engine::MessageTable::Of<UIGameModeItem>({{"OnClick", &UIGameModeItem::OnClick}});
  return &table;
}

void UIGameModeItem::OnEnable() {
  // Title and icon are filled together; with one reference missing, the other is left alone too.
  if (!lblTitle || !sprIcon) return;
  lblTitle->SetText(LocMan::Get(MatchOptions::GAMEMODE_LOCALE(GameMode)));
  sprIcon->SetSpriteName(std::string(MatchOptions::GAMEMODE_ICONS(GameMode)));
}

void UIGameModeItem::OnClick() {
  if (UIMultiplayerLobby* lobby = lobbyParent.Get()) lobby->SetSelectedGameMode(*this);
}

void UIGameModeItem::SetLocked(bool locked, int level) {
  isLocked = locked;
  requiredLevel = level;
  if (sprLock) sprLock->gameObject().SetActive(locked);
  if (lblLvl) lblLvl->gameObject().SetActive(locked);
  if (sprShade) sprShade->gameObject().SetActive(locked);
  if (locked && lblLvl) lblLvl->SetText(LocMan::Get("UI_LVL") + " " + std::to_string(level));
  // Both alphas draw opaque on the toolkit's scale; the shade is what darkens a locked button.
  if (sprIcon) sprIcon->SetAlpha(locked ? 100.0f : 255.0f);
}

void UIGameModeItem::SetHighlight(bool highlighted) {
  if (!highlighted) {
    if (sprHighlight) sprHighlight->SetAlpha(0.0f);
    return;
  }
  // Rewinding first lets a button selected again play its tween from the start; without a tween
  // the highlight sprite is set to full alpha.
  if (ui::TweenAlpha* tween = highLightAlpha.Get()) {
    tween->gameObject().SetActive(true);
    tween->ResetToBeginning();
    tween->PlayForward();
  } else if (sprHighlight) {
    sprHighlight->SetAlpha(1.0f);
  }
}
