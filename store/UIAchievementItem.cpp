/*
 * Draws one achievement card from a copy of the achievement's data and hands a claim over to the
 * panel that owns it. SetItem does the drawing: it stores the copy, derives the view from the
 * collected and completed state, switches the reward, claim and completed parts to match, and ends
 * with the progress bar and stars. The stars are built on the first SetItem and only recoloured
 * afterwards. Init has to supply the panel before CollectReward can do anything.
 */
#include "store/UIAchievementItem.h"

#include "core/Helpers.h"
#include "core/items/BaseItem.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "missions/LevelManager.h"
#include "store/StoreText.h"
#include "store/UIAchievementsPanel.h"
#include "store/UIStore.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"

#include <string>

namespace {

using Achievements::AchievementRequiredProperty;

void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Title data may hold a key of the string table or, for its own entries, the text itself.
std::string Localised(const std::string& keyOrText) {
  return LocMan::HasKey(keyOrText) ? LocMan::Get(keyOrText) : keyOrText;
}

// Looks at the part of the member's name before the first underscore; a name without an underscore
// is compared whole. Renaming an enum member can therefore change how its number is written.
bool IsTotal(AchievementRequiredProperty property) {
  const std::string_view name = Achievements::MemberName(property);
  return name.substr(0, name.find('_')) == "TOTAL";
}

// Daily challenges and TOTAL properties get the plain number, the others the number with commas.
// An entry that isn't a daily challenge, asked for as one, is logged and gets an empty
// description.
std::string Description(const Achievements::Achievement& a, bool challenge) {
  const std::string format = Localised(a.Description);
  const int required = a.RequiredValue;
  if (challenge) {
    if (!a.IsDailyChallenge) {
      engine::Log::Error("GetProperDescriptionDaily: argument is not daily challenge!");
      return {};
    }
    return StoreText::Format(format, {std::to_string(required)});
  }
  if (IsTotal(a.AchievementType)) return StoreText::Format(format, {std::to_string(required)});
  // This text takes two arguments, the weapon's name as {0} and the level as {1}. The name stays
  // empty outside the main menu, without a player, or when the inventory has no item with that ID.
  if (a.AchievementType == AchievementRequiredProperty::UPGRADE_WEAPON_TO_LVL) {
    std::string weapon;
    const UserInfo* player = UIStore::Player();
    if (!a._itemID.empty() && player && LevelManager::IsMainMenu()) {
      if (const ItemPtr item = player->Inventory.Find([&](const BaseItem& i) { return i.ID == a._itemID; }))
        weapon = item->Name;
    }
    return StoreText::Format(format, {weapon, Helpers::GetStringWithCommas(required)});
  }
  return StoreText::Format(format, {Helpers::GetStringWithCommas(required)});
}

}  // namespace

void UIAchievementItem::Init(UIAchievementsPanel& panel, const Achievements::Achievement& achievement) {
  parent = panel;
  Achievement = achievement;
}

void UIAchievementItem::SetItem(const Achievements::Achievement& source, bool challenge) {
  // The card works on its own copy, so progress made in the manager's list shows only after the
  // next SetItem.
  Achievement = source;
  Achievements::Achievement& a = Achievement;
  const float fraction = UserInfo::ToFloatProportion(a.CurrentProgress, a.RequiredValue);
  if (ui::UILabel* title = lblAchievTitle.Get())
    title->SetText(Localised(a.Title) + " [" + Helpers::GetStringWithCommas(static_cast<int>(a.CurrentProgress)) + "/" +
                   Helpers::GetStringWithCommas(static_cast<int>(a.RequiredValue)) + "]");
  if (ui::UISprite* icon = sprAchievIcon.Get()) icon->SetSpriteName(a.Icon);
  if (ui::UILabel* description = lblDescription.Get()) description->SetText(Description(a, challenge));

  // Uncollected rewards are tested first: an achievement with all tiers completed still shows the
  // claim button until its last reward is collected.
  const bool waiting = a.HasUncollectedRewards();
  if (waiting) view_ = PanelView::COLLECT_REWARD;
  else if (a.IsAllTiersCompleted()) view_ = PanelView::COMPLETED;
  else view_ = PanelView::IN_PROGRESS;
  const Reward reward = a.GetReward();
  switch (view_) {
    case PanelView::IN_PROGRESS:
      Show(sprRewardCash.Get(), true);
      Show(sprRewardGold.Get(), true);
      if (ui::UILabel* cash = lblRewardCash.Get(); cash && reward.Cash > 0) cash->SetText(Helpers::GetStringWithCommas(reward.Cash));
      if (ui::UILabel* gold = lblRewardGold.Get(); gold && reward.Gold > 0) gold->SetText(Helpers::GetStringWithCommas(reward.Gold));
      Show(btnClaimReward.Get(), false);
      Show(lblCompleted.Get(), false);
      break;
    case PanelView::COLLECT_REWARD:
      Show(sprRewardCash.Get(), false);
      Show(sprRewardGold.Get(), false);
      Show(btnClaimReward.Get(), true);
      if (ui::UILabel* caption = lblBtnClaimReward.Get()) caption->SetText(LocMan::Get("UI_CLAIM_REWARD"));
      Show(lblCompleted.Get(), false);
      break;
    case PanelView::COMPLETED:
      Show(btnClaimReward.Get(), false);
      Show(sprRewardCash.Get(), false);
      Show(sprRewardGold.Get(), false);
      Show(lblCompleted.Get(), true);
      break;
  }
  if (ui::UISprite* bar = sprProgress.Get()) bar->SetFillAmount(fraction);
  if (!stars) BuildStars(a.TotalTiers);
  ColourStars(a);
}

void UIAchievementItem::BuildStars(int tiers) {
  // Set before the checks below, so a card without a first star keeps an empty list and later
  // SetItem calls do not try again.
  stars.emplace();
  ui::UISprite* first = sprStar.Get();
  if (!first) return;
  stars->emplace_back(*first);
  if (tiers < 2) return;
  lastpos = first->transform().localPosition();
  engine::GameObject* holder = first->transform().parent() ? &first->transform().parent()->gameObject() : nullptr;
  if (!holder) return;
  for (int tier = 2; tier <= tiers; ++tier) {
    engine::GameObject* copy = ui::UITools::AddChild(*holder, first->gameObject());
    if (!copy) break;
    copy->transform().SetLocalScale(first->transform().localScale());
    // Each copy stands 38 units right of the one before: with the first star at x 10 and three
    // tiers, the copies land at 48 and 86.
    lastpos.x += 38.0f;
    copy->transform().SetLocalPosition(lastpos);
    if (ui::UISprite* star = copy->GetComponent<ui::UISprite>()) stars->emplace_back(*star);
  }
}

void UIAchievementItem::ColourStars(Achievements::Achievement& a) {
  using Colors = SaveManager::Colors;
  if (!stars) return;
  const int tier = a.CurrentTier;
  const bool tierDone = a.IsCurrentTierCompleted();
  for (std::size_t i = 0; i < stars->size(); ++i) {
    ui::UISprite* star = (*stars)[i].Get();
    if (!star) continue;
    const int number = static_cast<int>(i) + 1;
    // Stars count from 1. On tier 3, stars 1 and 2 are white, and star 3 turns white only once
    // that tier is completed.
    bool white = number < tier || (number == tier && tierDone);
    // A lone star ignores the tier number and follows only whether the current tier is completed.
    if (stars->size() == 1) white = tierDone;
    star->SetColor(white ? Colors::COLOR_WHITE : Colors::COLOR_BLACK);
  }
}

void UIAchievementItem::CollectReward() {
  UIAchievementsPanel* panel = parent.Get();
  if (!panel) return;
  // The claim button's transform goes along as the place for the floating amounts; it is null when
  // the card has no button.
  panel->CollectReward(this, btnClaimReward.Get() ? &btnClaimReward.Get()->transform() : nullptr);
}
