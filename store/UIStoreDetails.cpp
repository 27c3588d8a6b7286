/*
 * Draws the store's detail panel for the selected card and the lock marks of the card list, over
 * again at the end of each frame instead of in response to events. The data comes from the item
 * cache: while that is stale the detail pass stops and leaves the last drawing in place, and a
 * later frame picks up the rebuilt copy. One set of buttons, labels, rows and stars serves
 * weapons, customisation items and pickups alike, so a branch that shows a widget relies on the
 * other branches to hide or reset it. Within a pass the lock and upgrade state is applied first
 * and the part for the item's kind afterwards, which may override it.
 */
#include "core/GameClock.h"
#include "core/Helpers.h"
#include "core/items/CustomizationInfo.h"
#include "core/items/IUpgradable.h"
#include "core/items/ItemManager.h"
#include "core/items/ItemOperation.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManagerConstants.h"
#include "core/text/LocMan.h"
#include "core/widgets/StoreButton.h"
#include "core/widgets/UIRankStars.h"
#include "core/widgets/UIStats.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "frontend/UITutorialManager.h"
#include "store/StoreText.h"
#include "store/UIStore.h"

#include "store/StoreRules.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UIWidget.h"

#include <array>
#include <cmath>
#include <string>

namespace {

using Tazmir::Tutorial::TutorialID;

// Also the length of the array WeaponStats returns and the number of built rows that Rows()
// demands before it hands out the panel. Changing it means changing that table as well.
constexpr int kStatRows = 6;
constexpr int kRankStars = 10;

// A weapon's statistic rows: name key, value and the scale of its bar.
struct WeaponStat {
  const char* key;
  float value;
  // The value that fills the bar completely: a damage of 250 on the scale of 1000 gives 250 / 1000
  // = 0.25.
  float scale;
};

// The order is the row index on the panel. ShowDetails relies on reload time being row 1 when it
// leaves that row out for melee weapons, so a reordering must be matched there.
std::array<WeaponStat, kStatRows> WeaponStats(const WeaponInfo& weapon) {
  return {{{"UI_DAMAGE", static_cast<float>(weapon.Damage), 1000.0f},
           {"UI_RELOAD_TIME", weapon.ReloadTime, 100.0f},
           {"UI_FIRE_RATE", weapon.FireRate, 100.0f},
           {"UI_ACCURACY", weapon.Accuracy, 100.0f},
           {"UI_RECOIL", weapon.Recoil, 100.0f},
           {"UI_RANGE", weapon.Range, 100.0f}}};
}

// The widget references may be unset in a scene, so the helpers here accept null and do nothing,
// which spares ShowDetails a check at most calls.
void Shown(StoreButton* button, bool shown) {
  if (!button) return;
  if (shown) button->Aktivierung();
  else button->Deaktivierung();
}

// A buy button of an unlock price: hidden below 1, else priced and level-locked while the
// player's level is below the requirement.
void UnlockButton(StoreButton* button, int price, int requiredLevel, int level) {
  if (!button) return;
  if (price < 1) {
    button->Deaktivierung();
    return;
  }
  button->Aktivierung();
  button->SetTitle(LocMan::Get("UI_CONFIRM_UNLOCK"));
  button->SetPriceLabel(price);
  // A requirement of 0 means no level is needed. With a requirement of 5, level 4 locks the button
  // and level 5 opens it. The else branch matters because the button may still carry the lock of
  // the card shown before.
  if (requiredLevel > 0 && level < requiredLevel) button->LevelLock(requiredLevel);
  else button->LevelUnlock();
}

void MoveToHeight(StoreButton* button, float y) {
  if (!button) return;
  // The position is read whole and written back, so x and z keep the values laid out in the scene.
  engine::Vector3 position = button->transform().localPosition();
  position.y = y;
  button->transform().SetLocalPosition(position);
}

void SetLabel(ui::UILabel* label, const std::string& text) {
  if (label) label->SetText(text);
}

void ShowLabel(ui::UILabel* label, const std::string& text) {
  if (!label) return;
  // A label that an earlier card hid through HideLabel stays inactive until it is activated here;
  // setting the text alone would not bring it back.
  label->gameObject().SetActive(true);
  label->SetText(text);
}

void ShowLabel(ui::UILabel* label, const std::string& text, const engine::Color& color) {
  ShowLabel(label, text);
  if (label) label->SetColor(color);
}

void HideLabel(ui::UILabel* label) {
  if (label) label->gameObject().SetActive(false);
}

void ShowSprite(ui::UISprite* sprite, const std::string& name) {
  if (!sprite) return;
  sprite->gameObject().SetActive(true);
  sprite->SetSpriteName(name);
}

void HideSprite(ui::UISprite* sprite) {
  if (sprite) sprite->gameObject().SetActive(false);
}

// The rows and stars once they are built; a panel without their templates shows neither.
UIStats* Rows(const engine::Ref<UIStats>& stats) {
  // Null until six rows exist, so code that indexes rows 0 to 5 needs no range check of its own
  // once it has a result.
  UIStats* rows = stats.Get();
  return rows && static_cast<int>(rows->items.size()) >= kStatRows ? rows : nullptr;
}

UIRankStars* Stars(const engine::Ref<UIRankStars>& rank) {
  UIRankStars* stars = rank.Get();
  return stars && static_cast<int>(stars->items.size()) >= kRankStars ? stars : nullptr;
}

void HideStars(const engine::Ref<UIRankStars>& rank) {
  if (UIRankStars* stars = Stars(rank)) stars->HideAll();
}

void ShowRank(const engine::Ref<UIRankStars>& rank, const IUpgradable& item) {
  if (UIRankStars* stars = Stars(rank)) stars->SetRank(item.GetCurrentUpgradeRank(), item.GetMaxUpgradeRank());
}

}  // namespace

void UIStore::LateUpdate() {
  if (IsEquipPanel) {
    LateUpdateEquip();
    return;
  }
  // currentView is empty until a first view counts as shown, and an empty optional equals none of
  // these values, so no model is updated before that.
  if (currentView == StoreScreenView::WEAPONS || currentView == StoreScreenView::ITEMS ||
      currentView == StoreScreenView::CUSTOMIZATION)
    UpdateWeaponModel();
  // Runs after the model update, so an item ID that ShowDetails stores in showWeaponModel during
  // this frame reaches the model update above in the next one.
  RefreshList();
  RefreshItems();
}

int UIStore::GetUpgradeValueIncrease(float value, double multiplier) {
  // The gain over the present value, not the new value. nearbyint rounds halves to the even number
  // in the default rounding mode: 10 with multiplier 1.25 gives 2.5 and shows 2, while 30 gives
  // 7.5 and shows 8.
  return static_cast<int>(std::nearbyint(value * multiplier - value));
}

// basePrice is the pickup's price in one coin, so the cash and gold buttons each make their own
// call. A card without a variant passes an empty optional.
int UIStore::GetPriceForVirtualItem(int basePrice, const UIStoreItem& card, const PickupInfo& item) const {
  // The button shows what the purchase will charge.
  return StoreRules::PickupPrice(item, basePrice,
                                 card.IsVirtualItem ? std::optional<VirtualItem>(card.VirtualItem) : std::nullopt);
}

std::string UIStore::GetTitle(const UIStoreItem& card, const PickupInfo& item) const {
  const engine::Color blue = Helpers::GetColorByTeam(2);
  if (item.IsExpirable) {
    // A time-limited pickup is sold by duration, so a card that carries no time span gets an empty
    // title.
    if (!card.IsVirtualItem || card.VirtualItem.IsAmountItem()) return {};
    std::string title;
    const engine::TimeSpan span = card.VirtualItem.Span;
    if (span.Hours() > 0)
      title = LocMan::Get("UI_BUY") + " " +
              StoreText::Format(LocMan::Get("UI_HOURS"), {Helpers::GetColoredString(blue, std::to_string(span.Hours()))});
    // Tested after the hours and assigned, not appended: a span reporting both 1 day and 5 hours
    // is titled with the day alone.
    if (span.Days() > 0)
      title = LocMan::Get("UI_BUY") + " " +
              StoreText::Format(LocMan::Get("UI_DAYS"), {Helpers::GetColoredString(blue, std::to_string(span.Days()))});
    return title;
  }
  // A pack card names its size, so an Amount of 5 ends in " x5"; other cards of pickups that do
  // not expire fall through to " x1".
  if (card.IsVirtualItem && card.VirtualItem.IsAmountItem())
    return LocMan::Get("UI_BUY") +
           Helpers::GetColoredString(SaveManager::Colors::COLOR_WHITE, " x" + std::to_string(card.VirtualItem.Amount));
  return LocMan::Get("UI_BUY") + Helpers::GetColoredString(blue, " x1");
}

// Called on each detail refresh, so the same report is repeated for as long as the card stays
// selected.
void UIStore::ReportTutorial(const std::string& itemID) const {
  if (itemID == "AS_VAL") UITutorialManager::ReportStorePart(TutorialID::IN_MENU_SCROLL_TO_WEAPON);
  else if (itemID == "frag_grenade") UITutorialManager::ReportStorePart(TutorialID::IN_MENU_SCROLL_TO_GRENADE);
}

void UIStore::HideStats() {
  if (UIStats* rows = Rows(stats))
    for (int row = 0; row < kStatRows; ++row) rows->SetStatActive(row, false);
}

void UIStore::RefreshList() {
  if (IsEquipPanel || FreezeUpdate) return;
  // A true result means a rebuild was requested, not that it has finished. Returning keeps the old
  // details on screen rather than drawing from a stale or absent copy.
  if (CacheNeedsRefresh()) return;
  UIStoreItem* card = selItem.Get();
  UserInfo* player = Player();
  if (!card || !player) return;
  // The card supplies just the ID. The state drawn is the cached copy's, since the item held by
  // the card may date from before a purchase or upgrade.
  const ItemPtr item = FindCached(card->Item ? card->Item->ID : card->ID);
  if (!item) return;
  ShowDetails(*item, *card, *player);
}

void UIStore::ShowDetails(const BaseItem& item, UIStoreItem& card, UserInfo& player) {
  const int level = player.LVL;
  // Read once, so the upgrade and expiry tests of this pass all judge the same moment.
  const engine::DateTime now = GameClock::Now();
  const auto* weapon = dynamic_cast<const WeaponInfo*>(&item);
  const auto* pickup = dynamic_cast<const PickupInfo*>(&item);
  const auto* custom = dynamic_cast<const CustomizationInfo*>(&item);
  const auto* upgradable = dynamic_cast<const IUpgradable*>(&item);
  const engine::Color blue = Helpers::GetColorByTeam(2);
  const engine::Color white = SaveManager::Colors::COLOR_WHITE;
  StoreButton* cash = btnBuyWithCash.Get();
  StoreButton* gold = btnBuyWithGold.Get();
  StoreButton* upgrade = btnUpgrade.Get();
  StoreButton* complete = btnCompleteUpgrade.Get();

  ReportTutorial(item.ID);
  if (ui::UIWidget* holder = buttons.Get()) holder->SetAlpha(1);

  if (item.IsRecentlyUnlocked) {
    // Customisation items are stored in a list of their own, so the flag has to be lowered in the
    // list the item came from. The item at hand is a cached copy and keeps its flag, so this
    // branch can run again until the cache is rebuilt.
    EncryptedList& list = custom ? player.Customization : player.Inventory;
    player.UpdateItem(list, item.ID, ItemOperation(ItemOperationType::SET_RECENTLY_UNLOCKED, false));
    card.SetRibbon(LocMan::Get("UI_NEW"), false);
  }

  if (pickup && pickup->IsBoost) {
    HideAllWeaponModels();
    if (ui::UISprite* icon = weaponIconBig.Get()) {
      icon->gameObject().SetActive(true);
      icon->SetSpriteName(item.Icon);
      // Drawn at twice the sprite size, for example 64 by 48 becomes 128 by 96.
      icon->SetDimensions(item.SpriteSizeX * 2, item.SpriteSizeY * 2);
    }
  } else if (weapon || pickup || custom) {
    if (ui::UISprite* icon = weaponIconBig.Get()) icon->gameObject().SetActive(false);
    // Just records which model is wanted; UpdateWeaponModel does the switching and respects an
    // overlay.
    showWeaponModel = item.ID;
  }

  // Both Init calls must precede the code below, because Rows() and Stars() return null until six
  // rows and ten stars have been built.
  if (UIRankStars* stars = rank.Get()) stars->Init(kRankStars);
  if (UIStats* rows = stats.Get()) rows->Init(kStatRows);

  if (item.IsLocked) {
    if (const auto* unlockable = dynamic_cast<const IUnlockable*>(&item)) {
      const int required = unlockable->GetUnlockLVLRequired();
      UnlockButton(gold, unlockable->GetUnlockPriceGold(), required, level);
      UnlockButton(cash, unlockable->GetUnlockPriceCash(), required, level);
      if (required > 0 && level < required) card.Lock(required);
      else card.Unlock();
    } else {
      engine::Log::Error("IUnlockable is null but item is locked! Item ID: " + item.ID);
    }
    Shown(upgrade, false);
    Shown(complete, false);
  } else {
    card.Unlock();
    if (upgradable && upgradable->GetIsUpgradable()) {
      const bool upgrading = upgradable->IsUpgrading(now);
      if (!upgrading && upgradable->HasFinishedUpgrading(now)) {
        if (upgrade) {
          upgrade->CompleteUpgrade();
          upgrade->SetTimeBeforeLabel(Helpers::GetSpanToString(upgradable->GetNextUpgradeSpan()));
          // Reaching the required level is enough: with a requirement of 9, level 8 is locked and
          // level 9 is open.
          if (level < upgradable->GetNextUpgradeRequiredLVL()) {
            upgrade->LevelLock(upgradable->GetNextUpgradeRequiredLVL());
          } else {
            upgrade->LevelUnlock();
            upgrade->Aktivierung();
          }
        }
        Shown(complete, false);
      } else if (upgrading) {
        if (upgrade) upgrade->SetUpgradeTimeRemaining(Helpers::GetSpanToString(upgradable->GetRemainingSpan(now)));
        Shown(complete, true);
        // Finishing early is priced in gold, while starting an upgrade is priced in cash further
        // down.
        if (complete) complete->SetPriceLabel(upgradable->GetUpgradePrice(CoinType::GOLD));
      }
    } else {
      Shown(upgrade, false);
      Shown(complete, false);
    }
  }

  // The null test comes first, so an item that cannot be upgraded yields false without being
  // dereferenced.
  const bool topRank = upgradable && CheckMaxLevelReached(*upgradable);
  if (weapon) {
    // The gold button is shared and sits at 75 for pickups, so its height is set again whenever a
    // weapon or customisation item is drawn.
    MoveToHeight(gold, -29);
    SetLabel(lblWeapon.Get(), item.Name);
    // Stars and rows are cleared before the weapon's own are filled in, so nothing of the
    // previously selected card remains.
    HideStars(rank);
    HideStats();
    if (weapon->IsPistol) ShowLabel(lblDesc.Get(), LocMan::Get("UI_PISTOLS_INFINITE"));
    else HideLabel(lblDesc.Get());
    // No ammunition is sold for a locked weapon, nor for melee weapons and pistols, so the counter
    // and both ammunition buttons disappear together.
    if (weapon->IsLocked || weapon->IsMelee || weapon->IsPistol) {
      HideLabel(lblOwned.Get());
      HideSprite(sprAmmo.Get());
      Shown(btnBuyAmmo.Get(), false);
      Shown(btnBuyInfinite.Get(), false);
    } else {
      ShowSprite(sprAmmo.Get(), "ammo_ui");
      if (StoreButton* ammo = btnBuyAmmo.Get()) {
        ammo->Aktivierung();
        ammo->SetAmountLabel("+", weapon->AmmoBuyAmount);
        ammo->SetPriceLabel(weapon->AmmoBuyPrice);
      }
      Shown(btnBuyInfinite.Get(), true);
      ShowLabel(lblOwned.Get(), std::to_string(weapon->Ammo), white);
    }
    const auto rows = WeaponStats(*weapon);
    UIStats* statRows = Rows(stats);
    if (statRows)
      for (int row = 0; row < kStatRows; ++row) {
        const WeaponStat& stat = rows[static_cast<std::size_t>(row)];
        // The bar is filled from the base value, while the text shows the figure ItemManager works
        // out for this weapon.
        statRows->SetStat(row, LocMan::Get(stat.key), stat.value / stat.scale,
                          std::to_string(ItemManager::GetUpgradeValue(*weapon, stat.value)));
      }
    if (weapon->IsLocked) {
      HideStars(rank);
      // Leaves before the buy buttons are hidden below, because for a locked weapon they carry the
      // unlock prices set earlier. The upgrade buttons were already hidden in the lock branch.
      return;
    }
    Shown(cash, false);
    Shown(gold, false);
    // Has to follow the loop that fills all six rows, which writes the reload row for melee
    // weapons too.
    if (weapon->IsMelee && statRows) statRows->SetStatActive(1, false);
    if (weapon->IsUpgradable) {
      ShowRank(rank, *weapon);
      if (!topRank) {
        if (statRows)
          for (int row = 0; row < kStatRows; ++row) {
            // A melee weapon has no reload time to improve.
            if (weapon->IsMelee && row == 1) continue;
            const WeaponStat& stat = rows[static_cast<std::size_t>(row)];
            // This shorter SetStat call adds the gain of the next rank to a row filled above:
            // damage 100 with multiplier 1.25 shows 25. At the top rank the loop is skipped, as
            // there is no next rank.
            statRows->SetStat(row, std::to_string(GetUpgradeValueIncrease(stat.value, weapon->GetUpgradeMultiplier())));
          }
        if (upgrade) {
          upgrade->Aktivierung();
          upgrade->SetPriceLabel(weapon->GetUpgradePrice(CoinType::CASH));
        }
      } else {
        Shown(upgrade, false);
      }
    } else {
      HideStars(rank);
      Shown(upgrade, false);
    }
  } else if (custom) {
    HideStars(rank);
    Shown(upgrade, false);
    MoveToHeight(gold, -29);
    // An owned item hides both buttons; a locked one is offered in each coin that has a price
    // above 0.
    const auto offer = [&](StoreButton* button, int price) {
      if (!button) return;
      if (!custom->IsLocked || price <= 0) {
        button->Deaktivierung();
        return;
      }
      button->Aktivierung();
      button->LevelUnlock();
      button->SetTitle(LocMan::Get("UI_CONFIRM_UNLOCK"));
      button->SetPriceLabel(price);
    };
    offer(gold, custom->UnlockPriceGold);
    offer(cash, custom->UnlockPriceCash);
    SetLabel(lblWeapon.Get(), LocMan::SetIfHasKey(item.Name));
    // An empty description is shown as empty text instead of being looked up as a text key.
    ShowLabel(lblDesc.Get(), item.Description.empty() ? std::string() : LocMan::Get(item.Description));
    Shown(btnBuyAmmo.Get(), false);
    Shown(btnBuyInfinite.Get(), false);
    HideStats();
    ShowSprite(sprAmmo.Get(), "158");
    // A locked item gets empty text, which wipes the owned mark or ammunition count left by
    // another card.
    ShowLabel(lblOwned.Get(), item.IsLocked ? std::string() : LocMan::Get("UI_OWNED_2"), white);
  } else if (pickup) {
    MoveToHeight(gold, 75);
    // Clears a level lock that a weapon or other card shown earlier may have left on the shared
    // buttons.
    for (StoreButton* button : {cash, gold})
      if (button) button->LevelUnlock();
    SetLabel(lblWeapon.Get(), LocMan::SetIfHasKey(item.Name));
    ShowLabel(lblDesc.Get(), item.Description.empty() ? std::string() : LocMan::Get(item.Description));
    Shown(btnBuyAmmo.Get(), false);
    Shown(btnBuyInfinite.Get(), false);
    UIStats* statRows = Rows(stats);
    // Pickups use row 0 at most, so rows 1 to 5 left over from a weapon are switched off.
    if (statRows)
      for (int row = 1; row < kStatRows; ++row) statRows->SetStatActive(row, false);
    if (pickup->IsExpirable) {
      if (statRows) statRows->SetStatActive(0, false);
      ShowSprite(sprAmmo.Get(), "167");
      ShowLabel(lblOwned.Get(),
                pickup->IsActive(now)
                    ? StoreText::Format(LocMan::Get("UI_EXPIRES_IN"), {pickup->GetRemainingSpanToString(now)})
                    : LocMan::Get("UI_EXPIRED_2"),
                blue);
    } else {
      ShowSprite(sprAmmo.Get(), "158");
      ShowLabel(lblOwned.Get(), "x" + std::to_string(pickup->OwnedAmount), white);
    }
    if (statRows) {
      if (pickup->Type == PickupType::HEALTH) {
        // Health is measured on a scale of 100 and shows its upgraded value; the damage row below
        // uses the plain Value on a scale of 1000.
        const int restored = pickup->GetUpgradedValue();
        statRows->SetStat(0, LocMan::Get("UI_HEALTH_RESTORE") + " " + LocMan::Get("UI_STAT_HP"),
                          pickup->GetStatValue(static_cast<float>(restored), 100.0f), std::to_string(restored));
      } else if (pickup->IsBoost) {
        statRows->SetStatActive(0, false);
      } else {
        statRows->SetStat(0, LocMan::Get("UI_DAMAGE"), pickup->GetStatValue(static_cast<float>(pickup->Value), 1000.0f),
                          std::to_string(pickup->Value));
      }
    }
    if (!pickup->IsUpgradable || pickup->IsBoost) {
      HideStars(rank);
      Shown(upgrade, false);
    } else {
      ShowRank(rank, *pickup);
      if (!topRank && upgrade) {
        upgrade->Aktivierung();
        upgrade->SetPriceLabel(pickup->GetUpgradePrice(CoinType::CASH));
      } else {
        Shown(upgrade, false);
      }
    }
    const auto offer = [&](StoreButton* button, int base) {
      if (!button) return;
      // The pickup's base price decides whether a coin is offered at all; the label then shows the
      // price for the card's variant. A pickup with cash price 0 and gold price 20 gets the gold
      // button alone.
      if (base <= 0) {
        button->Deaktivierung();
        return;
      }
      button->Aktivierung();
      button->LevelUnlock();
      button->SetTitle(GetTitle(card, *pickup));
      button->SetPriceLabel(GetPriceForVirtualItem(base, card, *pickup));
    };
    offer(cash, pickup->PriceCash);
    offer(gold, pickup->PriceGold);
    // Must come after the two offers, which would otherwise activate the buttons again. Owning 0
    // leaves them on sale, owning 1 takes both away.
    if (pickup->IsOneTimePurchase && pickup->OwnedAmount >= 1) {
      Shown(cash, false);
      Shown(gold, false);
    }
  }
}

void UIStore::RefreshItems() {
  // Reads the cache as it stands and never asks for a rebuild; in the store RefreshList has
  // already done so this frame unless updates are frozen.
  if (!itemsCache || scrollViewItems.empty()) return;
  const UserInfo* player = Player();
  if (!player) return;
  for (const auto& ref : scrollViewItems) {
    UIStoreItem* card = ref.Get();
    if (!card || !card->Item) continue;
    const ItemPtr item = FindCached(card->Item->ID);
    if (!item) {
      Helpers::DebugLogWarning("RefreshItems: item: " + card->Item->ID + " is null!");
      // Ends the whole pass, not just this card: the cards after it keep their present marks until
      // a later pass finds the item.
      return;
    }
    if (IsEquipPanel) {
      card->SetEquipped(item->IsEquipped);
      continue;
    }
    const auto* unlockable = dynamic_cast<const IUnlockable*>(item.get());
    if (!unlockable) continue;
    const bool priced = unlockable->GetUnlockPriceCash() > 0 || unlockable->GetUnlockPriceGold() > 0;
    // Cards without an unlock price or without a level requirement are left as they are, so this
    // loop neither locks nor unlocks them.
    if (!priced || unlockable->GetUnlockLVLRequired() <= 0) continue;
    if (player->LVL < unlockable->GetUnlockLVLRequired()) card->Lock(unlockable->GetUnlockLVLRequired());
    else card->Unlock();
  }
}
