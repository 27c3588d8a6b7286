/*
 * Runs the store screen: builds cards from the player's inventory and customization lists, shows
 * one view of them at a time, tracks the selected card and routes button clicks. On opening,
 * OnEnable fills the list if it is empty and activates a tab; ShowView then sorts the cards into
 * the grid, and CenterRoutine records the view and selects the card once the layout has settled.
 * Clicks in the main menu end in PerformTransaction, those elsewhere go to a handler set from
 * outside. The hooks set from outside share one mutex.
 */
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

// One mutex guards all three holders below. As function-local statics they are created on first
// use, so a setter may run before this file's other statics would be ready.
std::mutex& ActionsMutex() {
  static std::mutex mutex;
  return mutex;
}

UIStore::MenuActions& StoredActions() {
  static UIStore::MenuActions actions;
  return actions;
}

UIStore::PlayerSource& StoredPlayerSource() {
  static UIStore::PlayerSource source;
  return source;
}

std::function<void(StoreButton&)>& OutsideHandler() {
  static std::function<void(StoreButton&)> handler;
  return handler;
}

}  // namespace

namespace uistore_detail {

ItemPtr FindById(const EncryptedList& list, const std::string& id) {
  return list.Find([&](const BaseItem& item) { return item.ID == id; });
}

// Finds the player's own record of an item by its ID. Customizations are kept in a list of their
// own, so the item's type decides which list is searched.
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

// Returns a copy, so the caller runs the actions after the lock has been released.
UIStore::MenuActions CurrentActions() {
  std::lock_guard lock(ActionsMutex());
  return StoredActions();
}

}  // namespace uistore_detail

using namespace uistore_detail;

// Replaces the whole set; actions left empty in the new one are gone, not kept from the old.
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

// The source is copied under the lock and called outside it, because the mutex is not recursive
// and a source that called back into a setter would deadlock. Once a source is set its answer is
// final: a null from it does not fall back to the menu's player.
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
  // The highlight is taken from the whole list and then from the old card by itself, which also
  // covers an old card that is not in the list.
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
  // The refreshes come last because they have to see the new selection.
  if (IsEquipPanel) RefreshEquip();
  else RefreshList();
  RefreshItems();
}

void UIStore::PlayMovingSound() {
  // Several calls within one frame make a single sound; the first one records the frame number and
  // the rest return here.
  if (movingSoundFrame_ == engine::Time::frameCount()) return;
  movingSoundFrame_ = engine::Time::frameCount();
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_CLICK_MOVING, 1.0f);
}

// Returns the player's record, looked up by ID, rather than the item the card holds. The item's ID
// goes before the card's own, and the inventory is searched before the customizations.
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
  // The ID of the card that ShowView selects and centres on. The empty string after the switch is
  // for a value outside the enum.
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
  // This and the lookups below run only for references still unset, so ones assigned beforehand
  // are kept.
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
  // Both branches end in ActivateInitialTab, since FillScrollView calls it when the cards are
  // ready. Later openings reuse the cards.
  if (scrollViewItems.empty()) FillScrollView();
  else ActivateInitialTab();
}

void UIStore::OnDisable() {
  isRefreshing = false;
  if (!IsEquipPanel) InitialView.reset();
  // Without this reset ShowView would take the same view as already shown on the next opening and
  // do nothing.
  currentView.reset();
  HideAllCharacters();
  HideAllWeaponModels();
  // The view change runs in delayed steps; stopping them keeps a closed store from selecting a
  // card or showing buttons afterwards.
  StopAllCoroutines();
}

void UIStore::ActivateInitialTab() {
  // An empty InitialView compares unequal to VIP, so the store then opens on weapons.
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
  // All variants of one item share this ID; only the object's name tells them apart. A search by
  // ID therefore finds the first variant in the list.
  card->ID = item->ID;
  std::string upper = item->Name;
  // The upper-cased name serves as the key into the string table. The cast to unsigned char keeps
  // std::toupper within its defined range.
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
    // The amount and the time each add their part to the object's name: item "A" with an amount of
    // 5 becomes "A_x5".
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
  // Without a player the old cards stay and no tab is activated.
  if (!player) return;
  for (const auto& card : scrollViewItems)
    if (UIStoreItem* c = card.Get()) engine::Destroy(&c->gameObject());
  scrollViewItems.clear();
  const ItemList items = player->Inventory.AsList().value_or(ItemList{});
  ItemList weapons, pickups;
  for (const ItemPtr& item : items) {
    // Only weapons and pickups get a card from the inventory. The sorts below rely on this split,
    // as their static_casts do not check the type.
    if (dynamic_cast<const WeaponInfo*>(item.get())) weapons.push_back(item);
    else if (dynamic_cast<const PickupInfo*>(item.get())) pickups.push_back(item);
  }
  // The stable sort keeps the inventory's order among weapons with the same unlock level.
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
    // One card for each variant, so a pickup with three variants takes three cards and one with an
    // empty list takes none.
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
  // Must follow the filling, because showing a view searches the finished list for its default
  // card.
  ActivateInitialTab();
}

namespace {

bool InView(const BaseItem& item, StoreScreenView view) {
  const auto* pickup = dynamic_cast<const PickupInfo*>(&item);
  // The VIP item is kept out of both pickup views, so it appears only in its own.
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
  // currentView is written only at the end of CenterRoutine, about 0.9 s after the start (0.3 +
  // 0.2 + 0.4), so until then this compares with the earlier view.
  if (currentView == view) co_return;
  // The list and the buttons are hidden first, so the cards are not seen moving while the grid is
  // rearranged.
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
        // Cards outside the view also leave the grid, so they are no longer among the children it
        // lays out.
        object.transform().SetParent(&transform(), false);
      }
    }
  }
  engine::Ref<UIStoreItem> centreOn;
  for (const auto& ref : scrollViewItems) {
    // The first card with the default ID wins. If there is none, centreOn stays empty and the old
    // selection is kept.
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
  // Read through the Ref again after the waits; with no card the target stays empty and
  // CenterRoutine skips the centring.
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
  // Both references may be empty. The list still fades in and the view is still recorded, and
  // SetSelected then keeps the old selection without its highlight.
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

// Shows the buttons one second after it is started. ShowView starts it after 0.5 s, so they are
// first back at about 1.5 s.
engine::Routine UIStore::ButtonFade() {
  co_await engine::WaitForSeconds(1.0f);
  if (ui::UIWidget* holder = buttons.Get()) holder->SetAlpha(1);
}

void UIStore::CenterOnObject(const std::string& itemID) {
  for (const auto& ref : scrollViewItems) {
    UIStoreItem* card = ref.Get();
    if (!card || card->ID != itemID) continue;
    engine::Log::Info("CenterOnObject string gameobject name: " + card->gameObject().name());
    // Centres without choosing: the empty card makes SetSelected drop the highlight, and passing
    // currentView leaves the view as it is.
    StartCoroutine(CenterRoutine(engine::Ref<engine::GameObject>(card->gameObject()), {}, currentView));
    return;
  }
}

void UIStore::CenterOnObject(engine::Transform& target) {
  // Unlike the overload by ID, this one acts at once and touches neither the selection nor the
  // view.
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
  // The ammunition button makes only the click sound; the others add the shotgun sound.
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
      // Copied under the lock and called after it is released, so the handler may itself use the
      // setters.
      outside = OutsideHandler();
    }
    if (outside) outside(button);
    return;
  }

  // Comes before the level check below, so a click on a locked button is reported to the tutorial
  // as well.
  switch (kind) {
    case TransactionType::EQUIP: UITutorialManager::ReportStorePart(TutorialID::IN_MENU_CLICK_EQUIP); break;
    case TransactionType::BUY_AMMO: UITutorialManager::ReportStorePart(TutorialID::IN_MENU_CLICK_BUY_AMMO); break;
    case TransactionType::BUY_WITH_CASH:
    case TransactionType::BUY_WITH_GOLD: UITutorialManager::ReportStorePart(TutorialID::IN_MENU_UNLOCK_BUY); break;
    default: break;
  }

  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  // The menu's main store goes first; any store found in the scene is the fallback.
  UIStore* store = menu ? menu->MainStore.Get() : nullptr;
  if (!store) store = engine::FindObjectOfType<UIStore>();
  if (!store) return;

  // A locked button never reaches PerformTransaction. A purchase names the item's unlock level, an
  // upgrade the level its next step needs, and other kinds end without a popup.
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
    // Already on the boosts view, so there is nothing to switch to.
    if (store->CurrentView() == StoreScreenView::BOOSTS) return;
    // The tab bar's own tab, so that the bar shows which tab is on.
    if (UITabManager* bar = store->Tabs()) bar->ActivateBoosts();
    else store->StartCoroutine(store->ShowView(StoreScreenView::BOOSTS));
    return;
  }
  // Only unlocked buttons clicked in the main menu get here, with INFINITE_BUY already dealt with
  // above.
  store->PerformTransaction(&button.transform(), kind);
}
