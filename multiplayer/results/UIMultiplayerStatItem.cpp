/*
 * Fills one scoreboard row and answers a click on it. SetStats pushes a player's values into the
 * labels and sprites and keeps the user id, which OnClick later reads to open the player menu.
 * Widget references that are not set are skipped, so a row can work with only some of its parts.
 */
#include "multiplayer/results/UIMultiplayerStatItem.h"

#include "core/SoundManagerWrapper.h"
#include "core/save/SaveManager.h"
#include "multiplayer/lobby/UIConnectionIndicator.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

void UIMultiplayerStatItem::SetStats(const std::string& icon, const std::string& name, const std::string& id, int kills,
                                     int deaths, int score, int ping, const std::string& rank, bool isVip) {
  userID = id;
  if (lblPlayerName) lblPlayerName->SetText(name);
  if (lblKills) lblKills->SetText(std::to_string(kills));
  if (lblDeaths) lblDeaths->SetText(std::to_string(deaths));
  if (lblScore) lblScore->SetText(std::to_string(score));
  if (lblCounter) lblCounter->SetText(rank + ".");
  if (lblPing) {
    // The unit text follows the number directly, and the colour is picked from the same ping
    // value, so both must be updated together.
    lblPing->SetText(std::to_string(ping) + std::string(SaveManager::STRINGS::MILIS));
    lblPing->SetColor(UIConnectionIndicator::GetPingColor(ping));
  }
  if (sprVip) sprVip->gameObject().SetActive(isVip);
  if (playerIcon) playerIcon->SetSpriteName(icon);
}

void UIMultiplayerStatItem::SetHighlight(bool on) {
  if (sprHighlight) sprHighlight->gameObject().SetActive(on);
}

bool UIMultiplayerStatItem::IsHighlighted() const { return sprHighlight && sprHighlight->gameObject().activeSelf(); }

void UIMultiplayerStatItem::OnClick() {
  SoundManagerWrapper::PlayClickSound();
  // The id is taken out once, so the empty check and the menu call see the same value. A row that
  // was never given an id only plays the click sound.
  const std::string id = userID.value();
  if (id.empty()) return;
  if (UIRemotePlayerPopupMenu* menu = UIRemotePlayerPopupMenu::Instance())
    menu->ShowMenu(id, lblPlayerName ? lblPlayerName->text() : std::string());
}

const engine::MessageTable* UIMultiplayerStatItem::Messages() const {
  // Built on the first call and kept for the program's life, so the returned pointer stays valid.
  static const auto table =
      engine::MessageTable::Of<UIMultiplayerStatItem>({{"OnClick", &UIMultiplayerStatItem::OnClick}});
  return &table;
}
