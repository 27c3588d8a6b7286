#include "store/UIStore.h"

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

std::mutex& ActionsMutex() {
  static std::mutex mutex;
  return mutex;
}

UIStore::MenuActions& StoredActions() {
  static UIStore::MenuActions actions;
  return actions;
}

UIStore::MenuActions CurrentActions() {
  std::lock_guard lock(ActionsMutex());
  return StoredActions();
}

UIStore::PlayerSource& StoredPlayerSource() {
  static UIStore::PlayerSource source;
  return source;
}

std::function<void(StoreButton&)>& OutsideHandler() {
  static std::function<void(StoreButton&)> handler;
  return handler;
}

ItemPtr FindById(const EncryptedList& list, const std::string& id) {
  return list.Find([&](const BaseItem& item) { return item.ID == id; });
}

// The stored record of an item, from the list that holds it.
ItemPtr Stored(const UserInfo& player, const BaseItem& item) {
  if (dynamic_cast<const CustomizationInfo*>(&item)) return FindById(player.Customization, item.ID);
  return FindById(player.Inventory, item.ID);
}

const char* CurrencyName(CoinType coin) { return coin == CoinType::GOLD ? "Gold" : "Cash"; }

PopupManager* Popups() { return engine::FindObjectOfType<PopupManager>(); }

void Notice(const std::string& messageKey, const std::string& titleKey) {
  if (const auto notice = GameHooks::Current().showPopupNotice)
    notice(GameHooks::POPUP_NOTICE, LocMan::Get(messageKey), LocMan::Get(titleKey), true);
}

}  // namespace

void UIStore::SetMenuActions(MenuActions actions) {
  std::lock_guard lock(ActionsMutex());
  StoredActions() = std::move(actions);
}

void UIStore::SetOutsideMenuHandler(std::function<void(StoreButton&)> handler) {
  std::lock_guard lock(ActionsMutex());
  OutsideHandler() = std::move(handler);
}

void UIStore::SetPlayerSource(PlayerSource source) {
  std::lock_guard lock(ActionsMutex());
  StoredPlayerSource() = std::move(source);
}

UserInfo* UIStore::Player() {
  PlayerSource source;
  {
    std::lock_guard lock(ActionsMutex());
    source = StoredPlayerSource();
  }
  if (source) return source();
  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  return menu ? menu->CurrentPlayer.get() : nullptr;
}

const UIStore::SpanVariants& UIStore::SPANS() {
  static const SpanVariants spans{{0, 0, engine::TimeSpan(1, 0, 0)},
                                  {0, 0, engine::TimeSpan(24, 0, 0)},
                                  {0, 0, engine::TimeSpan(30, 0, 0, 0)},
                                  {0, 0, engine::TimeSpan(180, 0, 0, 0)},
                                  {0, 0, engine::TimeSpan(365, 0, 0, 0)}};
  return spans;
}

const UIStore::AmountVariants& UIStore::AMOUNTS() {
  static const AmountVariants amounts{{5, 0, {}}, {10, 0, {}}};
  return amounts;
}

// ---- Selection ----

void UIStore::SetSelected(UIStoreItem* card) {
  if (UIStoreItem* old = selItem.Get()) {
    old->IsSelected = false;
    for (const auto& ref : scrollViewItems)
      if (UIStoreItem* other = ref.Get()) {
        other->IsSelected = false;
        other->SetHighlight(false);
      }
    old->SetHighlight(false);
  }
  // No card keeps the old selection, unhighlighted.
  if (card) {
    selItem = *card;
    card->IsSelected = true;
    card->SetHighlight(true);
  }
  if (IsEquipPanel) RefreshEquip();
  else RefreshList();
  RefreshItems();
}

void UIStore::PlayMovingSound() {
  if (movingSoundFrame_ == engine::Time::frameCount()) return;
  movingSoundFrame_ = engine::Time::frameCount();
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_CLICK_MOVING, 1.0f);
}

ItemPtr UIStore::GetCurrentItem() const {
  const UIStoreItem* card = selItem.Get();
  const UserInfo* player = Player();
  if (!card || !player) return nullptr;
  const std::string id = card->Item ? card->Item->ID : card->ID;
  if (ItemPtr item = FindById(player->Inventory, id)) return item;
  return FindById(player->Customization, id);
}

// ---- The card list ----

const char* UIStore::DefaultCard(StoreScreenView view) {
  switch (view) {
    case StoreScreenView::WEAPONS: return FIRST_WEAPON;
    case StoreScreenView::MELEE: return FIRST_MELEE;
    case StoreScreenView::ITEMS: return FIRST_PICKUPS;
    case StoreScreenView::BOOSTS: return FIRST_BOOST;
    case StoreScreenView::CUSTOMIZATION: return FIRST_CUSTOMITEM;
    case StoreScreenView::VIP: return VIP_ITEM;
  }
  return "";
}

void UIStore::OnEnable() {
  HideAllWeaponModels();
  hasOverlay = false;
  if (!parentTween) parentTween.Reset(GetComponent<ui::TweenAlpha>());
  if (ui::TweenAlpha* fade = parentTween.Get()) {
    fade->ResetToBeginning();
    fade->PlayForward();
  }
  if (!centerChild) centerChild.Reset(GetComponentInChildren<ui::UICenterOnChild>(true));
  if (!grid)
    if (ui::UIGrid* layout = GetComponentInChildren<ui::UIGrid>(true)) grid = layout->gameObject();
  if (!panel) panel.Reset(GetComponentInChildren<ui::UIPanel>(true));
  // The list's tween brings it back once a view is centred; a list without one stays visible.
  if (ui::UIPanel* list = panel.Get(); list && tweenGrid) list->SetAlpha(0);
  if (IsEquipPanel) {
    EnableEquipPanel();
    return;
  }
  if (!tabs) tabs.Reset(GetComponentInChildren<UITabManager>(true));
  if (scrollViewItems.empty()) FillScrollView();
  else ActivateInitialTab();
}

void UIStore::OnDisable() {
  isRefreshing = false;
  if (!IsEquipPanel) InitialView.reset();
  currentView.reset();
  HideAllCharacters();
  HideAllWeaponModels();
  StopAllCoroutines();
}

void UIStore::ActivateInitialTab() {
  const bool vip = InitialView == StoreScreenView::VIP;
  if (UITabManager* bar = tabs.Get()) {
    if (vip) bar->ActivateVip();
    else bar->ActivateStore();
    return;
  }
  // A screen without a tab bar opens its view itself.
  StartCoroutine(ShowView(vip ? StoreScreenView::VIP : StoreScreenView::WEAPONS));
}

UIStoreItem* UIStore::AddItem(const ItemPtr& item, const std::optional<VirtualItem>& variant) {
  engine::GameObject* parent = grid.Get() ? grid.Get() : &gameObject();
  engine::GameObject* object = ui::UITools::AddChild(*parent, cardTemplate);
  if (!object) return nullptr;
  object->SetActive(true);
  UIStoreItem* card = object->GetComponent<UIStoreItem>();
  if (!card) card = &object->AddComponent<UIStoreItem>();
  card->Init(*this, item);
  card->ID = item->ID;
  std::string upper = item->Name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  card->SetItemName(LocMan::SetIfHasKey(upper));
  card->SetRibbon(LocMan::Get("UI_NEW"), item->IsRecentlyUnlocked);
  if (const auto* unlockable = dynamic_cast<const IUnlockable*>(item.get()); unlockable && item->IsLocked)
    card->Lock(unlockable->GetUnlockLVLRequired());
  card->SetIcon(item->Icon, item->SpriteSizeX, item->SpriteSizeY);
  card->SetTimeIcon(false);
  std::string name = item->ID;
  const auto* pickup = dynamic_cast<const PickupInfo*>(item.get());
  if (variant) {
    if (variant->Amount > 0) {
      card->SetAmount(variant->Amount);
      name += "_x" + std::to_string(variant->Amount);
    }
    if (variant->Span.Hours() > 0) {
      card->SetTime(StoreText::Format(LocMan::Get("UI_HOURS"), {std::to_string(variant->Span.Hours())}));
      name += "_h" + std::to_string(variant->Span.Hours());
      card->SetTimeIcon(true);
    }
    if (variant->Span.Days() > 0) {
      card->SetTime(StoreText::Format(LocMan::Get("UI_DAYS"), {std::to_string(variant->Span.Days())}));
      name += "_d" + std::to_string(variant->Span.Days());
      card->SetTimeIcon(true);
    }
    card->IsVirtualItem = true;
    card->VirtualItem = *variant;
  } else if (pickup && !pickup->IsExpirable) {
    card->SetAmount(1);
  } else {
    // No amount and no time: SetAmountEmpty would read "x0".
    card->SetAmount(0);
  }
  card->SetEquipped(false);
  object->SetName(name);
  scrollViewItems.emplace_back(*card);
  return card;
}

void UIStore::FillScrollView() {
  UserInfo* player = Player();
  if (!player) return;
  for (const auto& card : scrollViewItems)
    if (UIStoreItem* c = card.Get()) engine::Destroy(&c->gameObject());
  scrollViewItems.clear();
  const ItemList items = player->Inventory.AsList().value_or(ItemList{});
  ItemList weapons, pickups;
  for (const ItemPtr& item : items) {
    if (dynamic_cast<const WeaponInfo*>(item.get())) weapons.push_back(item);
    else if (dynamic_cast<const PickupInfo*>(item.get())) pickups.push_back(item);
  }
  std::stable_sort(weapons.begin(), weapons.end(), [](const ItemPtr& a, const ItemPtr& b) {
    return static_cast<const WeaponInfo&>(*a).UnlockLVLRequired < static_cast<const WeaponInfo&>(*b).UnlockLVLRequired;
  });
  std::stable_sort(pickups.begin(), pickups.end(), [](const ItemPtr& a, const ItemPtr& b) {
    return static_cast<const PickupInfo&>(*a).PriceGold < static_cast<const PickupInfo&>(*b).PriceGold;
  });
  for (const ItemPtr& weapon : weapons) AddItem(weapon, std::nullopt);
  for (const ItemPtr& item : pickups) {
    const auto& pickup = static_cast<const PickupInfo&>(*item);
    if (!pickup.VirtualItems) {
      engine::Log::Warning("FillScrollView: VirtualItems is null!");
      continue;
    }
    for (const VirtualItem& variant : *pickup.VirtualItems) AddItem(item, variant);
  }
  ItemList customs = player->Customization.AsList().value_or(ItemList{});
  std::stable_sort(customs.begin(), customs.end(), [](const ItemPtr& a, const ItemPtr& b) {
    return static_cast<const CustomizationInfo&>(*a).UnlockPriceGold <
           static_cast<const CustomizationInfo&>(*b).UnlockPriceGold;
  });
  for (const ItemPtr& custom : customs)
    if (dynamic_cast<const CustomizationInfo*>(custom.get())) AddItem(custom, std::nullopt);
  for (const auto& ref : scrollViewItems)
    if (UIStoreItem* card = ref.Get()) card->SetHighlight(false);
  ActivateInitialTab();
}

namespace {

bool InView(const BaseItem& item, StoreScreenView view) {
  const auto* pickup = dynamic_cast<const PickupInfo*>(&item);
  const bool vip = item.ID == UIStore::VIP_ITEM;
  switch (view) {
    case StoreScreenView::WEAPONS: return dynamic_cast<const WeaponInfo*>(&item) != nullptr;
    case StoreScreenView::ITEMS: return pickup && !pickup->IsBoost && !vip;
    case StoreScreenView::BOOSTS: return pickup && pickup->IsBoost && !vip;
    case StoreScreenView::CUSTOMIZATION: return dynamic_cast<const CustomizationInfo*>(&item) != nullptr;
    case StoreScreenView::VIP: return vip;
    case StoreScreenView::MELEE: return false;
  }
  return false;
}

}  // namespace

engine::Routine UIStore::ShowView(StoreScreenView view) {
  if (IsEquipPanel) {
    ShowEquipView(view);
    co_return;
  }
  if (currentView == view) co_return;
  if (ui::TweenAlpha* tween = tweenGrid.Get()) tween->SetValue(0);
  if (ui::UIWidget* holder = buttons.Get()) holder->SetAlpha(0);
  engine::GameObject* list = grid.Get();
  // The store keeps the previous view's cards for melee weapons.
  if (view != StoreScreenView::MELEE) {
    for (const auto& ref : scrollViewItems) {
      UIStoreItem* card = ref.Get();
      if (!card || !card->Item || card->ID.empty()) continue;
      engine::GameObject& object = card->gameObject();
      if (InView(*card->Item, view)) {
        // Re-attached in list order, so the grid lays the cards out in that order.
        if (list) {
          object.transform().SetParent(&list->transform(), false);
          object.transform().SetAsLastSibling();
        }
        object.SetActive(true);
      } else {
        object.SetActive(false);
        object.transform().SetParent(&transform(), false);
      }
    }
  }
  engine::Ref<UIStoreItem> centreOn;
  for (const auto& ref : scrollViewItems) {
    if (UIStoreItem* card = ref.Get(); card && card->ID == DefaultCard(view)) {
      centreOn = card;
      SetSelected(card);
      break;
    }
  }
  co_await engine::WaitForSeconds(0.3f);
  if (list)
    if (ui::UIGrid* layout = list->GetComponent<ui::UIGrid>()) layout->Reposition();
  if (ui::UIScrollView* scroll = baseScrollItem.Get()) scroll->ResetPosition();
  co_await engine::WaitForSeconds(0.2f);
  engine::Ref<engine::GameObject> target;
  if (UIStoreItem* card = centreOn.Get()) target = card->gameObject();
  StartCoroutine(CenterRoutine(target, centreOn, view));
  StartCoroutine(ButtonFade());
}

engine::Routine UIStore::ShowViewCoroutine(StoreScreenView view) {
  co_await engine::WaitForSeconds(1.0f);
  StartCoroutine(ShowView(view));
}

engine::Routine UIStore::CenterRoutine(engine::Ref<engine::GameObject> target, engine::Ref<UIStoreItem> card,
                                       std::optional<StoreScreenView> view) {
  if (engine::GameObject* object = target.Get())
    if (ui::UICenterOnChild* centre = centerChild.Get()) centre->CenterOn(object->transform());
  co_await engine::WaitForSeconds(0.4f);
  if (ui::TweenAlpha* tween = tweenGrid.Get()) {
    tween->SetEnabled(true);
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  currentView = view;
  SetSelected(card.Get());
  StartCoroutine(ButtonFade());
}

engine::Routine UIStore::ButtonFade() {
  co_await engine::WaitForSeconds(1.0f);
  if (ui::UIWidget* holder = buttons.Get()) holder->SetAlpha(1);
}

void UIStore::CenterOnObject(const std::string& itemID) {
  for (const auto& ref : scrollViewItems) {
    UIStoreItem* card = ref.Get();
    if (!card || card->ID != itemID) continue;
    engine::Log::Info("CenterOnObject string gameobject name: " + card->gameObject().name());
    StartCoroutine(CenterRoutine(engine::Ref<engine::GameObject>(card->gameObject()), {}, currentView));
    return;
  }
}

void UIStore::CenterOnObject(engine::Transform& target) {
  if (ui::UICenterOnChild* centre = centerChild.Get()) centre->CenterOn(target);
  if (ui::TweenAlpha* tween = tweenGrid.Get()) {
    tween->SetEnabled(true);
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

std::vector<UIStoreItem*> UIStore::VisibleCards() const {
  std::vector<UIStoreItem*> cards;
  for (const auto& ref : scrollViewItems)
    if (UIStoreItem* card = ref.Get(); card && card->gameObject().activeSelf()) cards.push_back(card);
  return cards;
}

// ---- Clicks ----

void UIStore::OnStoreButtonClick(StoreButton& button) {
  SoundManagerWrapper::PlayClickSound();
  if (button.gameObject().name() != StoreButton::BTN_BUY_AMMO)
    SoundManagerWrapper::PlaySound(SoundManagerWrapper::SHOTGUN_UI_CLICK, 1.0f);
  const TransactionType kind = button.ButtonType;
  // The in-match shop's cards are served by the results panel, not by the menu's store.
  if (!LevelManager::IsMainMenu()) {
    // Only ammunition and the gold buy exist on those cards.
    if (kind != TransactionType::BUY_AMMO && kind != TransactionType::BUY_WITH_GOLD) return;
    const UIStoreItem* card = button.Parent();
    if (!card || !card->Item) {
      engine::Log::Error("OnClick: parent Item is null!");
      return;
    }
    std::function<void(StoreButton&)> outside;
    {
      std::lock_guard lock(ActionsMutex());
      outside = OutsideHandler();
    }
    if (outside) outside(button);
    return;
  }

  switch (kind) {
    case TransactionType::EQUIP: UITutorialManager::ReportStorePart(TutorialID::IN_MENU_CLICK_EQUIP); break;
    case TransactionType::BUY_AMMO: UITutorialManager::ReportStorePart(TutorialID::IN_MENU_CLICK_BUY_AMMO); break;
    case TransactionType::BUY_WITH_CASH:
    case TransactionType::BUY_WITH_GOLD: UITutorialManager::ReportStorePart(TutorialID::IN_MENU_UNLOCK_BUY); break;
    default: break;
  }

  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  UIStore* store = menu ? menu->MainStore.Get() : nullptr;
  if (!store) store = engine::FindObjectOfType<UIStore>();
  if (!store) return;

  if (button.LvlLocked) {
    const ItemPtr item = store->GetCurrentItem();
    PopupManager* popups = Popups();
    if (!item || !popups) return;
    if (kind == TransactionType::BUY_WITH_CASH || kind == TransactionType::BUY_WITH_GOLD) {
      if (const auto* unlockable = dynamic_cast<const IUnlockable*>(item.get()))
        popups->ShowPopupLevelReq(PopupType::LVL_REQUIRED, LocMan::Get("UI_MSG_LVL_REQ"),
                                  unlockable->GetUnlockLVLRequired());
    } else if (kind == TransactionType::UPGRADE) {
      if (const auto* upgradable = dynamic_cast<const IUpgradable*>(item.get()))
        popups->ShowPopupLevelReq(PopupType::LVL_REQUIRED, LocMan::Get("UI_MSG_LVL_REQ_UPG"),
                                  upgradable->GetNextUpgradeRequiredLVL());
    }
    return;
  }
  if (kind == TransactionType::INFINITE_BUY) {
    if (store->CurrentView() == StoreScreenView::BOOSTS) return;
    // The tab bar's own tab, so that the bar shows which tab is on.
    if (UITabManager* bar = store->Tabs()) bar->ActivateBoosts();
    else store->StartCoroutine(store->ShowView(StoreScreenView::BOOSTS));
    return;
  }
  store->PerformTransaction(&button.transform(), kind);
}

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

bool UIStore::CheckPurse(UserInfo& player, CoinType coin, int price) {
  int missing = 0;
  if (player.CheckTransaction(coin, price, missing)) return true;
  ShowNotEnoughPopup(coin, missing);
  return false;
}

namespace {

// The unlock price of an item in a coin; 0 when it cannot be unlocked that way.
int UnlockPrice(const IUnlockable& item, CoinType coin) {
  if (coin == CoinType::GOLD) return item.GetUnlockPriceGold();
  if (coin == CoinType::CASH) return item.GetUnlockPriceCash();
  return 0;
}

}  // namespace

void UIStore::UnlockItem(CoinType coin, bool isUnlocking, engine::Transform* button) {
  UserInfo* player = Player();
  const ItemPtr item = GetCurrentItem();
  const auto* weapon = dynamic_cast<const WeaponInfo*>(item.get());
  if (!player || !weapon || !weapon->IsLocked) return;
  const int price = UnlockPrice(*weapon, coin);
  if (price <= 0 || player->LVL < weapon->UnlockLVLRequired) return;
  if (!CheckPurse(*player, coin, price)) return;
  if (PopupManager* popups = Popups()) popups->ShowPopupConfirmBuy(PopupType::CONFIRM_BUY, coin, isUnlocking, item, price, button);
}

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
  const int amount = variant ? variant->Amount : 1;
  const engine::TimeSpan span = variant ? variant->Span : engine::TimeSpan();
  const int base = coin == CoinType::GOLD ? item.PriceGold : item.PriceCash;
  const int price = StoreRules::PickupPrice(item, base, variant);
  if (price <= 0) return;
  if (!CheckPurse(*player, coin, price)) return;
  if (PopupManager* popups = Popups())
    popups->ShowPopupConfirmBuy(PopupType::CONFIRM_BUY, coin, button, std::make_shared<PickupInfo>(item), price,
                                item.IsExpirable ? span : engine::TimeSpan(), item.IsExpirable ? -1 : amount, false);
}

void UIStore::AmmoClick(UserInfo& player, const BaseItem& item, engine::Transform* button) {
  const auto* weapon = dynamic_cast<const WeaponInfo*>(&item);
  if (!weapon || weapon->IsMelee || weapon->IsLocked) return;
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
  if (!purchase.Item) return;
  // One confirmation buys once: a repeated BUY on the same window is ignored.
  if (!lastCompleted_.owner_before(purchase.Item) && !purchase.Item.owner_before(lastCompleted_) &&
      !lastCompleted_.expired()) {
    engine::Log::Warning("CompletePurchase: this confirmation was already completed");
    return;
  }
  bool done = false;
  if (purchase.IsBuyingAmmo) {
    if (const auto* weapon = dynamic_cast<const WeaponInfo*>(purchase.Item.get()))
      done = BuyAmmo(*weapon, purchase.Anchor, purchase.Amount, purchase.Price);
  } else if (purchase.IsUnlockingItem) {
    done = CompleteUnlock(purchase.Coin, *purchase.Item, purchase.Anchor, purchase.Price);
  } else if (const auto* pickup = dynamic_cast<const PickupInfo*>(purchase.Item.get())) {
    done = FinishBuyItem(purchase.Anchor, purchase.Coin, *pickup, purchase.Span, purchase.Price, purchase.Amount);
  }
  if (done) lastCompleted_ = purchase.Item;
}

HUDSlot UIStore::AutoEquipSlot(const BaseItem& item) {
  if (const auto* weapon = dynamic_cast<const WeaponInfo*>(&item)) {
    if (weapon->IsMelee) return HUDSlot::MELEE_FIRST;
    return weapon->IsPistol ? HUDSlot::WEAPON_SECOND : HUDSlot::WEAPON_FIRST;
  }
  if (const auto* custom = dynamic_cast<const CustomizationInfo*>(&item)) {
    switch (custom->ItemType) {
      case CustomizationInfo::CustomItem::HEADGEAR: return HUDSlot::CUSTOMIZATION_HEAD;
      case CustomizationInfo::CustomItem::EYEWEAR:
      case CustomizationInfo::CustomItem::MASK: return HUDSlot::CUSTOMIZATION_FACE;
      default: return HUDSlot::NOT_EQUIPPED;  // weapon parts have no slot of their own
    }
  }
  if (const auto* pickup = dynamic_cast<const PickupInfo*>(&item)) {
    if (pickup->IsExpirable) return HUDSlot::NOT_EQUIPPED;
    return pickup->Type == PickupType::HEALTH ? HUDSlot::ITEM_PRIMARY : HUDSlot::ITEM_SECONDARY;
  }
  return HUDSlot::NOT_EQUIPPED;
}

namespace {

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
  player->UpdateItem(weapon.ID, ItemOperation(ItemOperationType::INCREMENT_AMMO, amount));
  FloatPrice(button, CoinType::CASH, weapon.AmmoBuyPrice);
  SubtractSaveStats(*player, CoinType::CASH, price, true);
  return true;
}

bool UIStore::FinishBuyItem(engine::Transform* button, CoinType coin, const PickupInfo& item, engine::TimeSpan span,
                            int price, int amount) {
  UserInfo* player = Player();
  if (!player) return false;
  const auto stored = std::dynamic_pointer_cast<PickupInfo>(FindById(player->Inventory, item.ID));
  if (!stored) return false;
  if (stored->IsOneTimePurchase && stored->OwnedAmount >= 1) {
    engine::Log::Warning("FinishBuyItem: " + item.ID + " is a one-time purchase and already owned");
    return false;
  }
  if (!CheckPurse(*player, coin, price)) return false;
  if (stored->IsExpirable) {
    const engine::DateTime now = GameClock::Now();
    if (stored->IsExpired(now)) player->UpdateItem(item.ID, ItemOperation(ItemOperationType::SET_TIME_EXPIRABLE, now));
    player->UpdateItem(item.ID, ItemOperation(ItemOperationType::ADD_TIME_EXPIRABLE, span));
  } else {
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
  if (!upgradable || !upgradable->GetIsUpgradable() || upgradable->IsUpgrading(now) ||
      !upgradable->HasFinishedUpgrading(now))
    return;
  if (CheckMaxLevelReached(*upgradable)) {
    Notice("UI_MSG_MAX_UPGRADE_REACHED", "UI_TITLE_NOTICE");
    return;
  }
  if (!CheckPurse(player, CoinType::CASH, upgradable->GetUpgradePrice(CoinType::CASH))) return;
  if (PopupManager* popups = Popups())
    popups->ShowPopupConfirmUpgrade(PopupType::CONFIRM_UPGRADE, CoinType::CASH, Stored(player, item), button);
}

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
  const int rank = upgradable->GetCurrentUpgradeRank();
  const int price = upgradable->GetUpgradePrice(coin);
  if (!CheckPurse(*player, coin, price)) return;
  player->UpdateItem(item.ID, ItemOperation(ItemOperationType::BEGIN_UPGRADE_TIMER, now,
                                            upgradable->GetNextUpgradeSpan(), rank + 1));
  FloatPrice(button, coin, price);
  SubtractSaveStats(*player, coin, price, false);
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_UPGRADE, 1.0f);
}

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

bool UIStore::CheckMaxLevelReached(const IUpgradable& item) {
  return item.GetCurrentUpgradeRank() >= item.GetMaxUpgradeRank();
}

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
    player.UpdateItem(item.ID, ItemOperation(ItemOperationType::SET_NEXT_UPGRADE_REQ_LVL, player.LVL + 2));
    if (player.AchievementMan) {
      player.AchievementMan->IncrementProgress(Achievements::AchievementRequiredProperty::UPGRADE_WEAPON_TO_LVL, weapon);
    }
  }
  player.UpdateItem(item.ID, ItemOperation(ItemOperationType::INCREMENT_UPGRADED_RANK_COMPLETE_UPG, 1));
  if (quick) {
    SubtractSaveStats(player, coin, price, false);
  } else {
    SaveStats(player);
    const std::string name = dynamic_cast<const PickupInfo*>(&item) ? LocMan::SetIfHasKey(item.Name) : item.Name;
    if (const auto notice = GameHooks::Current().showPopupNotice) {
      notice(GameHooks::POPUP_NOTICE, StoreText::Format(LocMan::Get("UI_MSG_UPGRADE_FINISHED"), {name}),
             LocMan::Get("UI_MSG_UPGRADE_FIN"), true);
    }
  }
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_UPGRADE, 1.0f);
  EmitUpgradeParticle();
}

void UIStore::EmitUpgradeParticle() {
  engine::ParticleSystem* particle = UpgradeParticle.Get();
  if (!particle) return;
  particle->main().simulationSpeed = 2.0f;
  particle->Play();
}

// ---- Payment ----

void UIStore::SubtractSaveStats(UserInfo& player, CoinType coin, int amount, bool playSound) {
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

void UIStore::RefreshStats() {
  if (const auto refresh = CurrentActions().refreshStats) refresh();
}

void UIStore::ShowNotEnoughPopup(CoinType coin, int amount) { UIIAPManager::ShowNotEnoughPopup(coin, amount); }

void UIStore::FloatPrice(engine::Transform* button, CoinType coin, int price) {
  FloatCurrency(button, coin, "-" + std::to_string(price));
}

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

void UIStore::ResourceEvent(CoinType coin, int amount, const std::string& type, const std::string& id) {
  if (const auto sink = CurrentActions().resourceEvent) sink(CurrencyName(coin), amount, type, id);
}
