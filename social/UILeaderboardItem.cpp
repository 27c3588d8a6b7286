/*
 * Fills one leaderboard row and opens the player menu when the row is clicked. The id and name
 * stored while filling are what OnClick later hands to the menu, so a row should be filled before
 * it can be clicked.
 */
#include "social/UILeaderboardItem.h"

#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "engine/GameObject.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace {

// A label that isn't assigned is skipped, so row layouts without some of the labels work with the
// same code.
void SetText(const engine::Ref<ui::UILabel>& label, const std::string& text) {
  if (ui::UILabel* l = label.Get()) l->SetText(text);
}

}  // namespace

void UILeaderboardItem::SetLeaderboardItem(const std::string& rank, const std::string& id, const std::string& name,
                                           std::int64_t score) {
  // Kept beside the label text because OnClick needs the plain name together with the id.
  playerName = name;
  SetText(lblRank, rank + ".");
  DravekID = id;
  SetText(lblPlayerName, name);
  SetText(lblScore, Helpers::GetStringWithCommas(score));
}

// Score and earnings arrive as finished text and are shown unchanged, unlike the numeric score of
// the other overload, which is grouped with commas here.
void UILeaderboardItem::SetLeaderboardItem(const std::string& rank, const std::string& name, const std::string&,
                                           bool vip, const std::string& level, const std::string& score,
                                           const std::string& earnings) {
  SetText(lblRank, rank + ".");
  SetText(lblPlayerName, name);
  SetText(lblLVL, level);
  if (ui::UISprite* mark = sprVIP.Get()) mark->gameObject().SetActive(vip);
  SetText(lblScore, score);
  SetText(lblEarnings, earnings);
}

void UILeaderboardItem::SetHighlight(bool on) {
  if (ui::UISprite* sprite = sprHighlight.Get()) sprite->gameObject().SetActive(on);
}

bool UILeaderboardItem::IsHighlighted() const {
  const ui::UISprite* sprite = sprHighlight.Get();
  // Reads the state from the sprite object itself, so there is no separate flag to keep in step; a
  // row without the sprite counts as not highlighted.
  return sprite && sprite->gameObject().activeSelf();
}

void UILeaderboardItem::OnClick() {
  SoundManagerWrapper::PlayClickSound();
  if (UIRemotePlayerPopupMenu* menu = UIRemotePlayerPopupMenu::Instance()) menu->ShowMenu(DravekID, playerName);
}

const engine::MessageTable* UILeaderboardItem::Messages() const {
  static const auto table = engine::MessageTable::Of<UILeaderboardItem>({{"OnClick", &UILeaderboardItem::OnClick}});
  return &table;
}
