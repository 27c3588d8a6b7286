// The in-match shop of the pause panel: one hour of endless ammunition, ammunition for the two
// carried weapons and ten more of each quick-bar item, for cash or gold.
#include "multiplayer/results/UIGameResults.h"

#include "backend/TextFormat.h"
#include "core/GameClock.h"
#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/items/HUDSlot.h"
#include "core/items/ItemOperation.h"
#include "core/items/PickupInfo.h"
#include "core/items/TransactionType.h"
#include "core/items/WeaponInfo.h"
#include "core/player/RecordHooks.h"
#include "core/player/UserInfo.h"
#include "core/text/LocMan.h"
#include "core/widgets/StoreButton.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/Log.h"
#include "engine/TimeSpan.h"
#include "frontend/PopupManager.h"
#include "player/hud/HUDButton.h"
#include "player/hud/HUDManager.h"
#include "player/manager/Boosts.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"
#include "social/AnalyticsManager.h"
#include "store/UIIAPManager.h"
#include "ui/HUDText.h"
#include "ui/UILabel.h"

#include <exception>

namespace {

const char* const TRANSACTION_SOUND = "0012_ui_transaction";

// Used for the analytics events. Any coin other than GOLD is reported as "cash".
std::string CoinName(CoinType coin) { return coin == CoinType::GOLD ? "gold" : "cash"; }

// Gives null both for an index outside the list and for an entry whose object is missing, so one
// null check covers a scene with fewer cards. The sign is tested first because a negative index
// cast to size_t would turn into a huge number.
UIStoreItem* CardAt(const std::vector<engine::Ref<UIStoreItem>>& cards, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < cards.size() ? cards[static_cast<std::size_t>(index)].Get()
                                                                        : nullptr;
}

void ShowCard(UIStoreItem* card, bool shown) {
  if (card) card->gameObject().SetActive(shown);
}

HUDButton* ButtonOfSlot(const PlayerManager& manager, HUDSlot slot) {
  for (const engine::Ref<HUDButton>& ref : manager.HudButtons)
    if (HUDButton* button = ref.Get(); button && button->slot == slot) return button;
  return nullptr;
}

// Null means there is nothing to sell ammunition for: no weapons component, an empty weapon slot,
// or no object under the item's ID. Callers hide the card or refuse the purchase in that case.
WeaponBehavior* WeaponObject(const PlayerManager& manager, const std::shared_ptr<WeaponInfo>& item) {
  const PlayerWeapons* weapons = manager.GetPlayerWeapons();
  if (!weapons || !item) return nullptr;
  engine::GameObject* object = weapons->GetWeaponObject(item->ID);
  return object ? object->GetComponent<WeaponBehavior>() : nullptr;
}

// Resets missing before the check, so a value left from an earlier attempt cannot reach the "not
// enough" popup.
bool CanPay(const UserInfo& player, CoinType coin, int price, int& missing) {
  missing = 0;
  return player.CheckTransaction(coin, price, missing);
}

}  // namespace

// Gold wins when both prices are set: gold 5 and cash 100 gives GOLD. Gold 0 and cash 100 gives
// CASH. With neither price set the result is GOLD, and ItemUnitPrice then returns 0.
CoinType UIGameResults::ItemCoin(const PickupInfo& item) {
  return item.PriceGold > 0 || item.PriceCash <= 0 ? CoinType::GOLD : CoinType::CASH;
}

int UIGameResults::ItemUnitPrice(const PickupInfo& item) {
  return ItemCoin(item) == CoinType::GOLD ? item.PriceGold : item.PriceCash;
}

// The button's type picks the purchase path, not the currency. BUY_WITH_GOLD also covers items
// sold for cash, since AddItem works out the coin from the item itself. A card without a HUD
// button passes null, which AddItem accepts only for timed items.
void UIGameResults::OnShopButton(StoreButton& button) {
  UIGameResults* results = UIGameResults::Instance();
  const UIStoreItem* card = button.Parent();
  if (!results || !card || !card->Item) return;
  if (button.ButtonType == TransactionType::BUY_AMMO) {
    results->BuyAmmoCoroutine(&button.transform(), card->Item->ID);
  } else if (button.ButtonType == TransactionType::BUY_WITH_GOLD) {
    results->AddItemCoroutine(&button.transform(), card->Item->ID, dynamic_cast<HUDButton*>(card->HudButton.Get()));
  }
}

// Without a player the labels keep their last text.
void UIGameResults::RefreshCurrencies() {
  const UserInfo* player = pm && pm->CurrentPlayer ? pm->CurrentPlayer.get() : nullptr;
  if (!player) return;
  if (lblCash) lblCash->SetText(Helpers::GetStringWithCommas(player->Cash.value()));
  if (lblGold) lblGold->SetText(Helpers::GetStringWithCommas(player->Geld.value()));
}

void UIGameResults::FloatPrice(engine::Transform* button, CoinType coin, int price) {
  HUDManager* hud = HUDManager::Instance();
  if (!hud || !button) return;
  if (hudText) hud->AddUITextCurrency(coin, "-", button->gameObject(), *hudText, std::to_string(price), false);
  else hud->AddUITextCurrency(coin, "-", button->gameObject(), std::to_string(price));
}

// Rebuilds every card from the current inventory, weapons and HUD buttons. It runs again after
// each successful purchase, so it must give the right result on cards that are already filled,
// including hiding ones that no longer apply.
engine::Routine UIGameResults::SetUpShop() {
  if (!pm) co_return;
  const std::shared_ptr<UserInfo> record = pm->CurrentPlayer;
  if (!record) co_return;

  co_await engine::ToWorker();
  // The result stays in a local while on the worker. The member inf is assigned only after the
  // return to the main thread, where the rest of the shop reads it.
  std::shared_ptr<PickupInfo> found =
      std::dynamic_pointer_cast<PickupInfo>(record->Inventory.Find([](const BaseItem& item) { return item.ID == INFINITE_AMMO; }));
  co_await engine::ToMain();

  // The manager is fetched again because it may have gone away while the lookup ran. The record
  // needs no such check, as the shared pointer keeps it alive.
  PlayerManager* manager = pm.Get();
  if (!manager) co_return;
  inf = found;
  RefreshCurrencies();

  if (UIStoreItem* card = CardAt(storeItems, CARD_INFINITE_AMMO); card && inf) {
    card->Init(inf);
    card->BuyAmount = 1;
    // The price of a single unit, which is also what AddItem charges for an expirable item.
    card->BuyPrice = ItemUnitPrice(*inf);
    card->SetIcon(inf->Icon, 97, 85);
    card->SetItemName(LocMan::Get(inf->Name));
    card->SetItemType(true);
    if (StoreButton* buy = card->BtnBuy()) {
      buy->ButtonType = TransactionType::BUY_WITH_GOLD;
      buy->SetButtonType(true);
      buy->SetCurrencyType(ItemCoin(*inf));
      buy->SetAmountLabel(LocMan::Get("UI_BUY") + " " + TextFormat::Format(LocMan::Get("UI_HOURS"), {"1"}));
      buy->SetPriceLabel(card->BuyPrice);
    }
    ShowCard(card, true);
  }

  // While endless ammunition is active, buying rounds is pointless: the weapon below is forced to
  // null, and both ammunition cards take the hiding branch.
  const bool endless = inf && inf->IsActive(GameClock::Now());
  for (auto [index, item] : {std::pair{int{CARD_AMMO_1}, manager->Weapon1}, std::pair{int{CARD_AMMO_2}, manager->Weapon2}}) {
    UIStoreItem* card = CardAt(storeItems, index);
    if (!card) continue;
    WeaponBehavior* weapon = endless ? nullptr : WeaponObject(*manager, item);
    // Pistols are turned away by either flag, on the item or on the weapon object. Melee weapons
    // pass this test and are hidden inside SetWeapon.
    if (!weapon || !item || item->IsPistol || weapon->IsPistol) {
      ShowCard(card, false);
      continue;
    }
    SetWeapon(*card, weapon, item);
  }

  // The scene is searched only while the manager has no buttons. What is found is stored in the
  // manager, so later rebuilds skip the search.
  if (manager->HudButtons.empty()) {
    for (HUDButton* button : engine::FindObjectsOfType<HUDButton>())
      if (button->slot == HUDSlot::ITEM_PRIMARY || button->slot == HUDSlot::ITEM_SECONDARY)
        manager->HudButtons.emplace_back(button);
  }
  for (auto [index, slot] : {std::pair{int{CARD_ITEM_1}, HUDSlot::ITEM_PRIMARY}, std::pair{int{CARD_ITEM_2}, HUDSlot::ITEM_SECONDARY}}) {
    UIStoreItem* card = CardAt(storeItems, index);
    if (!card) continue;
    HUDButton* button = ButtonOfSlot(*manager, slot);
    if (button && std::dynamic_pointer_cast<PickupInfo>(button->pi)) SetItem(*card, *button);
    else ShowCard(card, false);
  }
}

// Shows the weapon's total price for one refill, not a price per round. Amount and price come from
// the same weapon fields that BuyAmmo uses, so card and charge agree.
void UIGameResults::SetWeapon(UIStoreItem& card, WeaponBehavior* weapon, const std::shared_ptr<WeaponInfo>& item) {
  if (!weapon || !item || weapon->IsMelee() || weapon->IsPistol || item->IsMelee || item->IsPistol) {
    ShowCard(&card, false);
    return;
  }
  ShowCard(&card, true);
  card.Init(item);
  card.SetIcon(item->Icon, 97, 85);
  card.SetItemName(LocMan::Get(item->Name));
  card.SetAmmoType();
  card.BuyAmount = weapon->AmmoBuyAmount;
  card.BuyPrice = weapon->AmmoBuyPrice;
  card.SetAmount(weapon->ammo);
  if (StoreButton* buy = card.BtnBuy()) {
    buy->ButtonType = TransactionType::BUY_AMMO;
    buy->SetAmmoType();
    buy->SetCurrencyType(CoinType::CASH);
    buy->SetAmountLabel(weapon->AmmoBuyAmount);
    buy->SetPriceLabel(weapon->AmmoBuyPrice);
  }
}

void UIGameResults::SetItem(UIStoreItem& card, HUDButton& button) {
  const std::shared_ptr<PickupInfo> item = std::dynamic_pointer_cast<PickupInfo>(button.pi);
  if (!item) {
    ShowCard(&card, false);
    return;
  }
  ShowCard(&card, true);
  card.Init(button, item);
  card.SetIcon(item->Icon, 97, 85);
  card.SetItemName(LocMan::Get(item->Name));
  card.SetItemType(false);
  if (button.OwnedItem > 0) card.SetAmount(button.OwnedItem);
  else card.SetAmountEmpty();
  const CoinType coin = ItemCoin(*item);
  card.BuyAmount = ITEM_BUY_AMOUNT;
  // The price for all ten, computed with the same call as in AddItem. Change both together, or the
  // card will show a different sum from the one paid.
  card.BuyPrice = item->GetMultiplePrice(ItemUnitPrice(*item), ITEM_BUY_AMOUNT);
  if (StoreButton* buy = card.BtnBuy()) {
    buy->ButtonType = TransactionType::BUY_WITH_GOLD;
    buy->SetButtonType(false);
    buy->SetCurrencyType(coin);
    buy->SetAmountLabel(ITEM_BUY_AMOUNT);
    buy->SetPriceLabel(card.BuyPrice);
  }
}

// purchasing_ is raised before the coroutine starts, and AddItem has to lower it on every way out.
// A path that leaves it raised would block all further item purchases.
void UIGameResults::AddItemCoroutine(engine::Transform* button, const std::string& itemId, HUDButton* hudButton) {
  // One purchase at a time: a second click while one is paying would be checked against a
  // purse the first is about to empty.
  if (purchasing_) return;
  purchasing_ = true;
  StartCoroutine(AddItem(button, itemId, engine::Ref<HUDButton>(hudButton)));
}

// Checks the purse on the worker, checks and pays on the main thread, then grants the item. itemId
// is taken by value because the coroutine outlives the caller's string.
engine::Routine UIGameResults::AddItem(engine::Transform* button, std::string itemId, engine::Ref<HUDButton> hudButton) {
  const std::shared_ptr<UserInfo> record = pm && pm->CurrentPlayer ? pm->CurrentPlayer : nullptr;
  if (!record) {
    purchasing_ = false;
    co_return;
  }
  // The raw transform is used only before the first suspension. Afterwards the reference to its
  // object is tested before the price is floated.
  engine::Ref<engine::GameObject> anchor = button ? &button->gameObject() : nullptr;
  const bool quickBar = static_cast<bool>(hudButton);

  co_await engine::ToWorker();
  std::shared_ptr<PickupInfo> item =
      std::dynamic_pointer_cast<PickupInfo>(record->Inventory.Find([&](const BaseItem& i) { return i.ID == itemId; }));
  CoinType coin = CoinType::GOLD;
  int price = 0;
  bool timed = false;
  if (item) {
    coin = ItemCoin(*item);
    timed = item->IsExpirable;
    const int unit = ItemUnitPrice(*item);
    price = timed ? unit : item->GetMultiplePrice(unit, ITEM_BUY_AMOUNT);
  }
  int missing = 0;
  const bool affordable = item && CanPay(*record, coin, price, missing);
  co_await engine::ToMain();

  // An item that is not timed needs a quick-bar button, because its count is kept in that button's
  // OwnedItem.
  if (!item || (!timed && !quickBar)) {
    engine::Log::Warning("AddItem: no pickup item " + itemId + " to buy");
    purchasing_ = false;
    co_return;
  }
  // The purse is read again here, where it is paid: it may have changed while the first check ran.
  if (!affordable || !CanPay(*record, coin, price, missing)) {
    UIIAPManager::ShowNotEnoughPopup(coin, missing);
    purchasing_ = false;
    co_return;
  }
  // Nothing suspends between the second check and this payment, so no other main-thread purchase
  // can slip in between. An ammunition purchase can still happen during the worker step above, as
  // it ignores purchasing_.
  record->SubtractCoinFromInstance(coin, price);
  if (PlayerManager* manager = pm.Get()) manager->WasPurchaseMadeInGame = true;
  if (!timed) {
    if (HUDButton* target = hudButton.Get()) {
      target->OwnedItem += ITEM_BUY_AMOUNT;
      target->RefreshOwned();
    }
    if (PlayerManager* manager = pm.Get()) manager->SaveHUDOwned();
  }

  if (timed) {
    co_await engine::ToWorker();
    try {
      const engine::DateTime now = GameClock::Now();
      // A lapsed item first has its time set to now, so the added hour counts from the purchase.
      // Lapsed at 10:00 and bought at 12:00, it runs to 13:00. If it was still active until 12:30,
      // this step is skipped and it runs to 13:30.
      if (!item->IsActive(now)) record->UpdateItem(item->ID, ItemOperation(ItemOperationType::SET_TIME_EXPIRABLE, now));
      record->UpdateItem(item->ID, ItemOperation(ItemOperationType::ADD_TIME_EXPIRABLE, engine::TimeSpan::FromHours(1)));
    } catch (const std::exception& error) {
      engine::Log::Error(std::string("AddItem: ") + error.what());
    }
    co_await engine::ToMain();
    if (PlayerManager* manager = pm.Get(); manager && manager->Boosts) manager->Boosts->Refresh();
  }
  if (itemId == INFINITE_AMMO)
    inf = std::dynamic_pointer_cast<PickupInfo>(record->Inventory.Find([&](const BaseItem& i) { return i.ID == itemId; }));

  AnalyticsManager::NewResourceEventSink(CoinName(coin), static_cast<float>(price), "Game", itemId);
  if (anchor) FloatPrice(&anchor->transform(), coin, price);
  SoundManagerWrapper::PlaySound(TRANSACTION_SOUND, 0.9f);
  RefreshCurrencies();
  // Cleared before the rebuild and the save start, so the next purchase need not wait for either.
  purchasing_ = false;
  StartCoroutine(SetUpShop());
  StartCoroutine(SaveOnPurchase());
}

void UIGameResults::BuyAmmoCoroutine(engine::Transform* button, const std::string& weaponId) { BuyAmmo(button, weaponId); }

// Runs from check to payment on the main thread without suspending, so it needs no purchasing_
// flag. Only the two carried weapons can match the ID.
void UIGameResults::BuyAmmo(engine::Transform* button, const std::string& weaponId) {
  PlayerManager* manager = pm.Get();
  const std::shared_ptr<UserInfo> record = manager ? manager->CurrentPlayer : nullptr;
  if (!manager || !record) return;
  WeaponBehavior* weapon = nullptr;
  for (const std::shared_ptr<WeaponInfo>& item : {manager->Weapon1, manager->Weapon2})
    if (item && item->ID == weaponId)
      if (WeaponBehavior* found = WeaponObject(*manager, item)) weapon = found;
  if (!weapon) {
    engine::Log::Warning("Weapon beh obj not found: " + weaponId);
    return;
  }
  if (weapon->IsPistol || weapon->IsMelee()) return;
  // Tested before any payment. A weapon with exactly 900 rounds may still buy, while one with 901
  // gets the notice and pays nothing.
  if (weapon->ammo > MAX_AMMO) {
    if (PopupManager* popups = PopupManager::Instance())
      popups->ShowPopupNotice(PopupType::NOTICE, LocMan::Get("UI_MAX_AMMO"), LocMan::Get("UI_MAX_AMMO_TITLE"), true);
    return;
  }
  const int price = weapon->AmmoBuyPrice;
  int missing = 0;
  if (CanPay(*record, CoinType::CASH, price, missing)) {
    record->SubtractCoinFromInstance(CoinType::CASH, price);
    weapon->AddAmmo(weapon->AmmoBuyAmount);
    FloatPrice(button, CoinType::CASH, price);
    SoundManagerWrapper::PlaySound(TRANSACTION_SOUND, 0.9f);
    StartCoroutine(SetUpShop());
    StartCoroutine(SaveOnPurchase());
    manager->SaveAmmoCoroutine();
    AnalyticsManager::NewResourceEventSink(CoinName(CoinType::CASH), static_cast<float>(price), "GameAmmo", weaponId);
  } else {
    UIIAPManager::ShowNotEnoughPopup(CoinType::CASH, missing);
  }
  RefreshCurrencies();
}

// Saves the currency on the worker, and pushes the changed keys only if that save succeeded. A
// failure is logged and ends the routine.
engine::Routine UIGameResults::SaveOnPurchase() {
  const std::shared_ptr<UserInfo> record = pm && pm->CurrentPlayer ? pm->CurrentPlayer : nullptr;
  if (!record || !record->IsLoaded()) co_return;
  co_await engine::ToWorker();
  try {
    record->SaveCurrency();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("SaveOnPurchase: ") + error.what());
    co_return;
  }
  co_await engine::ToMain();
  // Each purchase starts its own wait: two made one second apart lead to two pushes, also about a
  // second apart.
  co_await engine::WaitForSeconds(2.0f);
  RecordHooks::PushChangedKeys();
}
