// The store's transactions: purse checks, prices, the slot an item goes to and the completion of
// purchases, unlocks, ammunition and upgrades, apart from the screen that offers them.

#include "store/UIStore.h"
#include "store/UIStoreInternal.h"

#include "store/StoreRules.h"

#include "core/GameClock.h"
#include "core/GameHooks.h"
#include "core/Helpers.h"
#include "core/items/CustomizationInfo.h"
#include "core/items/IUpgradable.h"
#include "core/items/ItemOperation.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"
#include "core/player/RecordHooks.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/SoundManagerWrapper.h"
#include "core/text/LocMan.h"
#include "core/widgets/StoreButton.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupSlotItem.h"
#include "frontend/PopupType.h"
#include "frontend/UITabManager.h"
#include "frontend/UITutorialManager.h"
#include "missions/LevelManager.h"
#include "store/AchievementManager.h"
#include "store/StoreText.h"
#include "store/UIIAPManager.h"
#include "ui/FloatingTextLog.h"
#include "ui/TweenAlpha.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"
#include "ui/UITools.h"
#include "ui/UIWidget.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <mutex>
#include <utility>

namespace {

using Tazmir::Tutorial::TutorialID;

}  // namespace

using namespace uistore_detail;

// Routes a button press by transaction kind and by the item's concrete type. The buy, ammunition
// and upgrade branches charge nothing here: they check the purse and open a confirmation, and
// payment waits for CompletePurchase or BeginUpgradeTimer. The gold completion of a running
// upgrade pays at once.
void UIStore::PerformTransaction(engine::Transform* button, TransactionType kind) {
  RefreshStats();
  UserInfo* player = Player();
  if (!selItem.Get() || !player) return;
  const ItemPtr item = GetCurrentItem();
  if (!item) {
    engine::Log::Error("BuyConsumable: item ID not found in current inventory!");
    return;
  }
  const auto* weapon = dynamic_cast<const WeaponInfo*>(item.get());
  const auto* pickup = dynamic_cast<const PickupInfo*>(item.get());
  const auto* custom = dynamic_cast<const CustomizationInfo*>(item.get());
  switch (kind) {
    case TransactionType::BUY_WITH_CASH:
    case TransactionType::BUY_WITH_GOLD: {
      const CoinType coin = kind == TransactionType::BUY_WITH_GOLD ? CoinType::GOLD : CoinType::CASH;
      // Weapons and customizations must still be locked to be offered, while pickups go on to
      // their own test for one-time purchases.
      if (weapon && weapon->IsLocked) UnlockItem(coin, true, button);
      else if (pickup) BeginBuyItem(button, coin, *pickup, selItem.Get());
      else if (custom && custom->IsLocked) BeginBuyCustomItem(button, coin);
      break;
    }
    case TransactionType::BUY_AMMO: AmmoClick(*player, *item, button); break;
    case TransactionType::UPGRADE: UpgradeClick(*player, *item, button); break;
    case TransactionType::COMPLETE_UPGRADE_GOLD: CompleteUpgradeGoldClick(*player, *item, button); break;
    case TransactionType::EQUIP:
      if (PopupManager* popups = Popups()) {
        if (weapon) popups->ShowPopupEquip(PopupType::EQUIP_PANEL_WEAPONS);
        else if (pickup) popups->ShowPopupEquip(PopupType::EQUIP_PANEL_ITEMS);
      }
      break;
    default: break;
  }
}

// A refusal also opens the not-enough popup with the shortfall that CheckTransaction wrote to
// missing, so callers need only return on false.
bool UIStore::CheckPurse(UserInfo& player, CoinType coin, int price) {
  int missing = 0;
  if (player.CheckTransaction(coin, price, missing)) return true;
  ShowNotEnoughPopup(coin, missing);
  return false;
}

using StoreRules::UnlockPrice;

// Offers the unlock but changes nothing on the player; CompleteUnlock lifts the lock and takes the
// money. A null item fails the cast and ends the call at the first test.
void UIStore::UnlockItem(CoinType coin, bool isUnlocking, engine::Transform* button) {
  UserInfo* player = Player();
  const ItemPtr item = GetCurrentItem();
  const auto* weapon = dynamic_cast<const WeaponInfo*>(item.get());
  if (!player || !weapon || !weapon->IsLocked) return;
  const int price = UnlockPrice(*weapon, coin);
  // A price of zero or less in this coin, or a level below the requirement, ends the offer without
  // a message. With a requirement of 5, a level 4 player stops here and a level 5 player goes on.
  if (price <= 0 || player->LVL < weapon->UnlockLVLRequired) return;
  if (!CheckPurse(*player, coin, price)) return;
  if (PopupManager* popups = Popups()) popups->ShowPopupConfirmBuy(PopupType::CONFIRM_BUY, coin, isUnlocking, item, price, button);
}

// Follows the same gates as UnlockItem for customization items, with the popup's unlocking
// argument fixed to true.
void UIStore::BeginBuyCustomItem(engine::Transform* button, CoinType coin) {
  UserInfo* player = Player();
  const ItemPtr item = GetCurrentItem();
  const auto* custom = dynamic_cast<const CustomizationInfo*>(item.get());
  if (!player || !custom || !custom->IsLocked) return;
  const int price = UnlockPrice(*custom, coin);
  if (price <= 0 || player->LVL < custom->UnlockLVLRequired) return;
  if (!CheckPurse(*player, coin, price)) return;
  if (PopupManager* popups = Popups()) popups->ShowPopupConfirmBuy(PopupType::CONFIRM_BUY, coin, true, item, price, button);
}

void UIStore::BeginBuyItem(engine::Transform* button, CoinType coin, const PickupInfo& item, const UIStoreItem* card) {
  UserInfo* player = Player();
  if (!player) return;
  if (item.IsOneTimePurchase && item.OwnedAmount >= 1) return;
  const std::optional<VirtualItem> variant =
      card && card->IsVirtualItem ? std::optional<VirtualItem>(card->VirtualItem) : std::nullopt;
  // A virtual card brings its own amount and time span. Any other card, or none, stands for one
  // piece and an empty span.
  const int amount = variant ? variant->Amount : 1;
  const engine::TimeSpan span = variant ? variant->Span : engine::TimeSpan();
  const int base = coin == CoinType::GOLD ? item.PriceGold : item.PriceCash;
  const int price = StoreRules::PickupPrice(item, base, variant);
  if (price <= 0) return;
  if (!CheckPurse(*player, coin, price)) return;
  // Expirable items are sold by time and the others by count, so the measure that does not apply
  // is blanked: an expirable item passes its span with an amount of -1, a counted one an empty
  // span with its amount, say 3. The new shared copy has an ownership of its own, which is what
  // CompletePurchase compares.
  if (PopupManager* popups = Popups())
    popups->ShowPopupConfirmBuy(PopupType::CONFIRM_BUY, coin, button, std::make_shared<PickupInfo>(item), price,
                                item.IsExpirable ? span : engine::TimeSpan(), item.IsExpirable ? -1 : amount, false);
}

void UIStore::AmmoClick(UserInfo& player, const BaseItem& item, engine::Transform* button) {
  const auto* weapon = dynamic_cast<const WeaponInfo*>(&item);
  if (!weapon || weapon->IsMelee || weapon->IsLocked) return;
  // The limit is tested on the rounds held before buying: with 900 the offer still opens, with 901
  // the notice appears instead.
  if (weapon->Ammo > 900) {
    Notice("UI_MAX_AMMO", "UI_MAX_AMMO_TITLE");
    return;
  }
  if (!CheckPurse(player, CoinType::CASH, weapon->AmmoBuyPrice)) return;
  if (PopupManager* popups = Popups())
    popups->ShowPopupConfirmBuy(PopupType::CONFIRM_BUY, CoinType::CASH, button, std::make_shared<WeaponInfo>(*weapon),
                                weapon->AmmoBuyPrice, engine::TimeSpan(), weapon->AmmoBuyAmount, true);
}

// ---- Completions ----

void UIStore::CompletePurchase(const PendingPurchase& purchase) {
  // The guard below compares ownership, not item IDs, so buying the same item again through a new
  // copy goes ahead. lastCompleted_ does not keep the item alive; once the last owner lets go, it
  // has expired and blocks nothing.
  if (!purchase.Item) return;
  // One confirmation buys once: a repeated BUY on the same window is ignored.
  if (!lastCompleted_.owner_before(purchase.Item) && !purchase.Item.owner_before(lastCompleted_) &&
      !lastCompleted_.expired()) {
    engine::Log::Warning("CompletePurchase: this confirmation was already completed");
    return;
  }
  bool done = false;
  // The ammunition flag is tested first, then the unlocking flag, so both outrank the item's type.
  // An item that fits no branch leaves done false.
  if (purchase.IsBuyingAmmo) {
    if (const auto* weapon = dynamic_cast<const WeaponInfo*>(purchase.Item.get()))
      done = BuyAmmo(*weapon, purchase.Anchor, purchase.Amount, purchase.Price);
  } else if (purchase.IsUnlockingItem) {
    done = CompleteUnlock(purchase.Coin, *purchase.Item, purchase.Anchor, purchase.Price);
  } else if (const auto* pickup = dynamic_cast<const PickupInfo*>(purchase.Item.get())) {
    done = FinishBuyItem(purchase.Anchor, purchase.Coin, *pickup, purchase.Span, purchase.Price, purchase.Amount);
  }
  // Remembered only on success, so a purchase refused for lack of funds, for instance, can be
  // confirmed again from the same window.
  if (done) lastCompleted_ = purchase.Item;
}

HUDSlot UIStore::AutoEquipSlot(const BaseItem& item) { return StoreRules::AutoEquipSlot(item); }

namespace {

// Takes the present holder off before equipping, so the slot is not left with two items.
// NOT_EQUIPPED means the item has no slot to go to and changes nothing. If the item already holds
// the slot, it is taken off and put back.
void EquipInSlot(UserInfo& player, EncryptedList& list, const BaseItem& item, HUDSlot slot) {
  if (slot == HUDSlot::NOT_EQUIPPED) return;
  if (const ItemPtr holder = UserInfo::GetEquippedBySlot(list, slot)) player.UnequipItem(list, *holder);
  player.EquipItem(list, item, slot);
}

}  // namespace

bool UIStore::CompleteUnlock(CoinType coin, const BaseItem& item, engine::Transform* button, int price) {
  UserInfo* player = Player();
  if (!player) return false;
  const bool custom = dynamic_cast<const CustomizationInfo*>(&item) != nullptr;
  // Lock and purse are tested again here, because either may have changed since the popup opened
  // and the item passed in may be an older copy. If the stored record is already unlocked, the
  // call ends before any money is taken.
  const ItemPtr stored = Stored(*player, item);
  if (!stored || !stored->IsLocked) {
    engine::Log::Warning("CompleteUnlock: " + item.ID + " is not locked any more");
    return false;
  }
  if (!CheckPurse(*player, coin, price)) return false;
  EncryptedList& list = custom ? player->Customization : player->Inventory;
  player->UpdateItem(list, item.ID, ItemOperation(ItemOperationType::UNLOCK));
  const auto* unlockable = dynamic_cast<const IUnlockable*>(&item);
  ResourceEvent(coin, unlockable ? UnlockPrice(*unlockable, coin) : price, "Weapons", item.ID);
  // Lowers the purse without saving, so that the unlock, the payment and the equipping below reach
  // the one SaveStats call together. SubtractSaveStats here would save before the item is
  // equipped.
  player->SubtractCoinFromInstance(coin, price);
  EquipInSlot(*player, list, item, AutoEquipSlot(item));
  FloatPrice(button, coin, price);
  SaveStats(*player);
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_TRANSACTION, 1.0f);
  return true;
}

bool UIStore::BuyAmmo(const WeaponInfo& weapon, engine::Transform* button, int amount, int price) {
  UserInfo* player = Player();
  if (!player) return false;
  if (!CheckPurse(*player, CoinType::CASH, price)) return false;
  // The rounds go in before SubtractSaveStats, so its save covers both the ammunition and the
  // payment.
  player->UpdateItem(weapon.ID, ItemOperation(ItemOperationType::INCREMENT_AMMO, amount));
  FloatPrice(button, CoinType::CASH, weapon.AmmoBuyPrice);
  SubtractSaveStats(*player, CoinType::CASH, price, true);
  return true;
}

bool UIStore::FinishBuyItem(engine::Transform* button, CoinType coin, const PickupInfo& item, engine::TimeSpan span,
                            int price, int amount) {
  UserInfo* player = Player();
  if (!player) return false;
  // Ownership and expiry are judged on the inventory record rather than on the item passed in,
  // which may date from when the popup opened.
  const auto stored = std::dynamic_pointer_cast<PickupInfo>(FindById(player->Inventory, item.ID));
  if (!stored) return false;
  if (stored->IsOneTimePurchase && stored->OwnedAmount >= 1) {
    engine::Log::Warning("FinishBuyItem: " + item.ID + " is a one-time purchase and already owned");
    return false;
  }
  if (!CheckPurse(*player, coin, price)) return false;
  if (stored->IsExpirable) {
    const engine::DateTime now = GameClock::Now();
    // An expired item is first set to the present, so that the added span is not used up by time
    // already past. With one hour bought at 12:00, an expired item runs to 13:00; one still
    // running until 12:30 skips this step and runs to 13:30.
    if (stored->IsExpired(now)) player->UpdateItem(item.ID, ItemOperation(ItemOperationType::SET_TIME_EXPIRABLE, now));
    player->UpdateItem(item.ID, ItemOperation(ItemOperationType::ADD_TIME_EXPIRABLE, span));
  } else {
    // Counted pickups are equipped as soon as they are bought, replacing whatever held the slot.
    // The expirable branch leaves the slots alone.
    player->UpdateItem(item.ID, ItemOperation(ItemOperationType::INCREMENT_PICKUP_OWNED, amount));
    const HUDSlot slot = AutoEquipSlot(*stored);
    Helpers::DebugLogWarning("BuyItem: equiping item to slot: " + std::string(PopupSlotItem::SlotName(slot)));
    EquipInSlot(*player, player->Inventory, *stored, slot);
  }
  FloatPrice(button, coin, price);
  ResourceEvent(coin, price, item.IsBoost ? "Boosts" : "Items", item.ID);
  SubtractSaveStats(*player, coin, price, true);
  return true;
}

// Customizations live in a list of their own, so the item's type picks the list. Taking off an
// item that is not equipped leaves the list as it is, yet the player is still saved.
void UIStore::Equip(bool equip) {
  UserInfo* player = Player();
  const ItemPtr item = GetCurrentItem();
  if (!player || !item) return;
  EncryptedList& list = dynamic_cast<const CustomizationInfo*>(item.get()) ? player->Customization : player->Inventory;
  if (equip) EquipInSlot(*player, list, *item, AutoEquipSlot(*item));
  else if (item->IsEquipped) player->UnequipItem(list, *item);
  SaveStats(*player);
}

// ---- Upgrades ----

void UIStore::UpgradeClick(UserInfo& player, const BaseItem& item, engine::Transform* button) {
  const auto* upgradable = dynamic_cast<const IUpgradable*>(&item);
  const engine::DateTime now = GameClock::Now();
  // Both timer tests are needed to tell an idle item from a busy one: idle means not upgrading and
  // finished. CompleteUpgradeGoldClick asks for the exact opposite of the pair.
  if (!upgradable || !upgradable->GetIsUpgradable() || upgradable->IsUpgrading(now) ||
      !upgradable->HasFinishedUpgrading(now))
    return;
  if (CheckMaxLevelReached(*upgradable)) {
    Notice("UI_MSG_MAX_UPGRADE_REACHED", "UI_TITLE_NOTICE");
    return;
  }
  // Only a check: the cash is taken in BeginUpgradeTimer. The popup receives the stored record
  // rather than the item passed in.
  if (!CheckPurse(player, CoinType::CASH, upgradable->GetUpgradePrice(CoinType::CASH))) return;
  if (PopupManager* popups = Popups())
    popups->ShowPopupConfirmUpgrade(PopupType::CONFIRM_UPGRADE, CoinType::CASH, Stored(player, item), button);
}

// Charges for the next rank when the timer starts, which is why CompleteUpgrade takes no coin when
// quick is false.
void UIStore::BeginUpgradeTimer(CoinType coin, const BaseItem& item, engine::Transform* button) {
  UserInfo* player = Player();
  if (!player) return;
  // The stored record decides: a copy from before the first confirmation must not start a second timer.
  const ItemPtr stored = Stored(*player, item);
  const auto* upgradable = dynamic_cast<const IUpgradable*>(stored.get());
  const engine::DateTime now = GameClock::Now();
  if (!upgradable || upgradable->IsUpgrading(now) || !upgradable->HasFinishedUpgrading(now) ||
      CheckMaxLevelReached(*upgradable))
    return;
  // Rank and price are read before UpdateItem, so the change it makes cannot alter the charge. At
  // rank 2 the operation receives 3, the rank being worked towards.
  const int rank = upgradable->GetCurrentUpgradeRank();
  const int price = upgradable->GetUpgradePrice(coin);
  if (!CheckPurse(*player, coin, price)) return;
  player->UpdateItem(item.ID, ItemOperation(ItemOperationType::BEGIN_UPGRADE_TIMER, now,
                                            upgradable->GetNextUpgradeSpan(), rank + 1));
  FloatPrice(button, coin, price);
  // The transaction sound is turned off because the upgrade sound plays next.
  SubtractSaveStats(*player, coin, price, false);
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_UPGRADE, 1.0f);
}

// Ends a running upgrade early for gold, without a confirmation popup. An item whose timer is not
// running, or has already run out, is left alone and costs nothing.
void UIStore::CompleteUpgradeGoldClick(UserInfo& player, const BaseItem& item, engine::Transform* button) {
  const ItemPtr stored = Stored(player, item);
  const auto* upgradable = dynamic_cast<const IUpgradable*>(stored.get());
  const engine::DateTime now = GameClock::Now();
  if (!upgradable || !upgradable->GetIsUpgradable() || !upgradable->IsUpgrading(now) ||
      upgradable->HasFinishedUpgrading(now))
    return;
  const int price = upgradable->GetUpgradePrice(CoinType::GOLD);
  if (!CheckPurse(player, CoinType::GOLD, price)) return;
  CompleteUpgrade(player, CoinType::GOLD, *stored, true);
  FloatPrice(button, CoinType::GOLD, price);
}

// A rank above the maximum counts as reached too. With a maximum of 5, rank 4 can still rise and
// rank 5 cannot.
bool UIStore::CheckMaxLevelReached(const IUpgradable& item) {
  return item.GetCurrentUpgradeRank() >= item.GetMaxUpgradeRank();
}

// Raises the rank by one, either at once for payment (quick) or after the timer. Items that cannot
// be upgraded or are at their top rank are turned away before the purse or the record is touched.
void UIStore::CompleteUpgrade(UserInfo& player, CoinType coin, const BaseItem& item, bool quick) {
  const auto* upgradable = dynamic_cast<const IUpgradable*>(&item);
  if (!upgradable) {
    engine::Log::Error("CompleteUpgrade: fatal error - IUpgradable is null!");
    return;
  }
  if (CheckMaxLevelReached(*upgradable)) {
    engine::Log::Error("CompleteUpgrade: fatal error - currentUpgradeRank is equal or higher to maxUpgradeRank!");
    return;
  }
  const int price = upgradable->GetUpgradePrice(coin);
  // A quick completion is paid in the same step as the rank: a purse that cannot pay gets nothing.
  int missing = 0;
  if (quick && !player.CheckTransaction(coin, price, missing)) {
    ShowNotEnoughPopup(coin, missing);
    return;
  }
  if (const auto* weapon = dynamic_cast<const WeaponInfo*>(&item)) {
    // The level asked for the weapon's next upgrade follows the player's present level: finishing
    // at level 7 sets it to 9. Pickups skip this step.
    player.UpdateItem(item.ID, ItemOperation(ItemOperationType::SET_NEXT_UPGRADE_REQ_LVL, player.LVL + 2));
    if (player.AchievementMan) {
      player.AchievementMan->IncrementProgress(Achievements::AchievementRequiredProperty::UPGRADE_WEAPON_TO_LVL, weapon);
    }
  }
  player.UpdateItem(item.ID, ItemOperation(ItemOperationType::INCREMENT_UPGRADED_RANK_COMPLETE_UPG, 1));
  // Each branch saves once, after the updates above, so rank and level requirement are stored
  // together, and for a quick completion the payment as well. Only the timed completion raises a
  // notice.
  if (quick) {
    SubtractSaveStats(player, coin, price, false);
  } else {
    SaveStats(player);
    // A pickup's name is passed through the localization look-up first; other items show their
    // name as it stands.
    const std::string name = dynamic_cast<const PickupInfo*>(&item) ? LocMan::SetIfHasKey(item.Name) : item.Name;
    if (const auto notice = GameHooks::Current().showPopupNotice) {
      notice(GameHooks::POPUP_NOTICE, StoreText::Format(LocMan::Get("UI_MSG_UPGRADE_FINISHED"), {name}),
             LocMan::Get("UI_MSG_UPGRADE_FIN"), true);
    }
  }
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_UPGRADE, 1.0f);
  EmitUpgradeParticle();
}

// The particle reference is optional; without it the upgrade completes with no effect shown.
// Playback is set to double speed on each call.
void UIStore::EmitUpgradeParticle() {
  engine::ParticleSystem* particle = UpgradeParticle.Get();
  if (!particle) return;
  particle->main().simulationSpeed = 2.0f;
  particle->Play();
}

// ---- Payment ----

void UIStore::SubtractSaveStats(UserInfo& player, CoinType coin, int amount, bool playSound) {
  // The balance is not checked here, so the purse must have been tested beforehand. Subtracting
  // comes before saving, so the saved record holds the lowered balance.
  player.SubtractCoinFromInstance(coin, amount);
  SaveStats(player);
  if (playSound) SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_TRANSACTION, 1.0f);
}

void UIStore::SubtractSaveStats(CoinType coin, int amount, bool playSound) {
  if (UserInfo* player = Player()) SubtractSaveStats(*player, coin, amount, playSound);
}

void UIStore::AddSaveStats(CoinType coin, int amount, bool playSound) {
  UserInfo* player = Player();
  if (!player) return;
  player->AddCoinToInstance(coin, amount);
  RefreshStats();
  if (playSound) SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_TRANSACTION, 1.0f);
}

// A saveStats action, when set, replaces the default save entirely, including the push of changed
// keys. RefreshStats runs last in both cases, so the display is asked to update after the save.
void UIStore::SaveStats(UserInfo& player) {
  const MenuActions actions = CurrentActions();
  if (actions.saveStats) {
    actions.saveStats(player);
  } else {
    player.SaveInstanceToDisk(false);
    RecordHooks::PushChangedKeys();
  }
  RefreshStats();
}

void UIStore::SaveStats() {
  if (UserInfo* player = Player()) SaveStats(*player);
}

// The refresh action is optional, and without one the call does nothing.
void UIStore::RefreshStats() {
  if (const auto refresh = CurrentActions().refreshStats) refresh();
}

void UIStore::ShowNotEnoughPopup(CoinType coin, int amount) { UIIAPManager::ShowNotEnoughPopup(coin, amount); }

// Shows a charge as a negative amount: a price of 250 floats as "-250".
void UIStore::FloatPrice(engine::Transform* button, CoinType coin, int price) {
  FloatCurrency(button, coin, "-" + std::to_string(price));
}

// Works without a button: the widget name is then empty and the position keeps the record's
// default. The frame count marks when the text was recorded.
void UIStore::FloatCurrency(engine::Transform* button, CoinType coin, std::string text) {
  ui::FloatingTextRecord record;
  record.text = std::move(text);
  record.color = engine::Color(1, 1, 1, 1);
  record.stay = 1.0f;
  record.iconName = coin == CoinType::GOLD ? "gold" : "cash";
  record.widget = button ? button->gameObject().name() : std::string();
  if (button) record.position = button->position();
  record.frame = engine::Time::frameCount();
  ui::FloatingTextLog::Record(std::move(record));
}

// Reports spending to the resourceEvent action if one is set; otherwise the event is dropped.
void UIStore::ResourceEvent(CoinType coin, int amount, const std::string& type, const std::string& id) {
  if (const auto sink = CurrentActions().resourceEvent) sink(CurrencyName(coin), amount, type, id);
}
