/*
 * Runs the store's equipment panel: it lists what the player owns, describes the selected card,
 * dresses the character on show and fills the equipment slots. EnableEquipPanel starts two
 * coroutines, one that builds the cards of a view and one that rebuilds the item cache and fills
 * the slots from it. LateUpdateEquip then redraws slots, text, stats and model from currentView,
 * selItem, currentCharacter and itemsCache, so other methods mostly change that state and let the
 * next refresh show it. Characters are kept in a list that InitCharacter loads and browsing steps
 * through, and unlocking is split into a request that asks for confirmation and a completion that
 * changes and saves the data.
 */
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "core/GameClock.h"
#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/items/CustomizationInfo.h"
#include "core/items/CustomizationPart.h"
#include "core/items/IUpgradable.h"
#include "core/items/ItemManager.h"
#include "core/items/ItemOperation.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/text/LocMan.h"
#include "core/widgets/RotateWeapon.h"
#include "core/widgets/UIRankStars.h"
#include "core/widgets/UIStats.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/AsciiText.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "frontend/PopupButton.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupSlotItem.h"
#include "frontend/PopupType.h"
#include "frontend/UILoadingCircle.h"
#include "frontend/UITutorialManager.h"
#include "store/StoreText.h"
#include "store/UIStore.h"
#include "ui/TweenAlpha.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"

namespace {

using Tazmir::Tutorial::TutorialID;

// Also the size of the table in WeaponStats, so a different number of rows needs the table changed
// with it.
constexpr int kStatRows = 6;
constexpr int kRankStars = 10;

PopupManager *Popups() { return engine::FindObjectOfType<PopupManager>(); }

// Looks the panel up anew on each call and gives null when there is no menu or its reference is
// empty, so callers must test the result.
UIStore *EquipStore() {
  MenuManager *menu = engine::FindObjectOfType<MenuManager>();
  return menu ? menu->EquipCharacter.Get() : nullptr;
}

void SetLabel(ui::UILabel *label, const std::string &text) {
  if (label) label->SetText(text);
}

void ShowLabel(ui::UILabel *label, bool shown) {
  if (label) label->gameObject().SetActive(shown);
}

// An empty key gives empty text without a lookup, so an item with no description shows a blank
// label.
std::string LocalisedOrEmpty(const std::string &key) { return key.empty() ? std::string() : LocMan::Get(key); }

void HideStatRows(UIStats *stats) {
  if (!stats) return;
  for (int row = 0; row < kStatRows; ++row) stats->SetStatActive(row, false);
}

void HideStars(UIRankStars *rank) {
  if (rank) rank->HideAll();
}

void ShowStars(UIRankStars *rank, const IUpgradable &item) {
  if (rank) rank->SetRank(item.GetCurrentUpgradeRank(), item.GetMaxUpgradeRank());
}

// The six rows of a weapon: name, bar (base value over its scale) and the value its ranks give.
void WeaponStats(UIStats &stats, const WeaponInfo &weapon) {
  // One stat row: the label's localisation key, the weapon's base value, and the scale that value
  // is measured against for the bar.
  struct Row {
    const char *key;
    float value;
    float scale;
  };
  // The order fixes the row numbers: reload time must stay at index 1, because the melee case
  // below hides that row by number. Damage is scaled against 1000 and the other five against 100.
  const Row rows[kStatRows] = {
      {"UI_DAMAGE", static_cast<float>(weapon.Damage), 1000.0f}, {"UI_RELOAD_TIME", weapon.ReloadTime, 100.0f},
      {"UI_FIRE_RATE", weapon.FireRate, 100.0f},                 {"UI_ACCURACY", weapon.Accuracy, 100.0f},
      {"UI_RECOIL", weapon.Recoil, 100.0f},                      {"UI_RANGE", weapon.Range, 100.0f},
  };
  for (int i = 0; i < kStatRows; ++i) {
    const Row &row = rows[i];
    // The bar is computed from the base value, while the printed number goes through
    // GetUpgradeValue, so the two can differ for an upgraded weapon.
    stats.SetStat(i, LocMan::Get(row.key), weapon.GetStatValue(row.value, row.scale),
                  std::to_string(ItemManager::GetUpgradeValue(weapon, row.value)));
  }
  // A blade is never reloaded.
  if (weapon.IsMelee) stats.SetStatActive(1, false);
}

// Row 0 of a pickup: the health it restores, nothing for a boost, else its damage.
void PickupStat(UIStats &stats, const PickupInfo &pickup) {
  if (pickup.IsBoost) {
    stats.SetStatActive(0, false);
  } else if (pickup.Type == PickupType::HEALTH) {
    const int value = pickup.GetUpgradedValue();
    stats.SetStat(0, LocMan::Get("UI_HEALTH_RESTORE") + " " + LocMan::Get("UI_STAT_HP"),
                  pickup.GetStatValue(static_cast<float>(value), 100.0f), std::to_string(value));
  } else {
    stats.SetStat(0, LocMan::Get("UI_DAMAGE"), pickup.GetStatValue(static_cast<float>(pickup.Value), 1000.0f),
                  std::to_string(pickup.Value));
  }
}

// The equipped marks of every card follow the cache; a card whose item left the inventory
// stops the pass until the next frame.
void RefreshEquippedMarks(const UIStore &store) {
  // With no cache there is nothing to compare against, so the cards keep the marks they were given
  // when the view was filled.
  if (!store.itemsCache || store.scrollViewItems.empty()) return;
  for (const auto &ref : store.scrollViewItems) {
    UIStoreItem *card = ref.Get();
    if (!card || !card->Item) continue;
    // The state is read from the cached entry with the same ID, not from the item the card holds,
    // since that one dates from when the card was made.
    const ItemPtr item = store.FindCached(card->Item->ID);
    if (!item) {
      Helpers::DebugLogWarning("RefreshItems: item: " + card->Item->ID + " is null!");
      return;
    }
    card->SetEquipped(item->IsEquipped);
  }
}

// Returns the first equipped item in list order whose slot matches, or null when the slot is free;
// null entries are skipped.
ItemPtr EquippedIn(const ItemList &items, HUDSlot slot) {
  for (const ItemPtr &item : items)
    if (item && item->IsEquipped && item->EquipSlot == slot) return item;
  return nullptr;
}

// Same search as EquippedIn but limited to customizations, so another kind of item recorded in
// that slot is passed over rather than put on the character.
ItemPtr EquippedCustomIn(const ItemList &items, HUDSlot slot) {
  for (const ItemPtr &item : items)
    if (item && dynamic_cast<const CustomizationInfo *>(item.get()) && item->IsEquipped && item->EquipSlot == slot)
      return item;
  return nullptr;
}

}  // namespace

// ---- Equipment panel ----

void UIStore::EnableEquipPanel() {
  hasOverlay = false;
  HideAllWeaponModels();
  // No cards means the panel has not been filled yet or its last view was empty; only then are the
  // character list reloaded and the button texts set. Otherwise the character being browsed stays
  // as it was.
  if (scrollViewItems.empty()) {
    InitCharacter();
    if (engine::GameObject *holder = SlotItems.Get())
      for (PopupButton *button : holder->GetComponentsInChildren<PopupButton>(true)) button->InitLocale();
  }
  ShowEquipView(StoreScreenView::WEAPONS);
  if (SlotItems) StartCoroutine(PopulateCollection(SlotItems));
}

// This panel rebuilds its cards on every request, the view on show included: what the player
// owns may have changed since.
void UIStore::ShowEquipView(StoreScreenView view) {
  // Stopping the earlier run keeps two fills from interleaving. When a second view is asked for
  // during the waits, the first never reaches its last lines, so currentView and the selection
  // come from the latest request alone.
  if (equipViewRoutine.IsRunning()) StopCoroutine(equipViewRoutine);
  equipViewRoutine = StartCoroutine(EquipViewRoutine(view));
}

// Builds the cards behind a faded grid, then waits 0.3, 0.2 and 0.4 seconds, about 0.9 in all,
// between laying out, centring and fading in. Cards and grid can be destroyed during a wait, so
// references are held and resolved again after each one instead of keeping raw pointers.
engine::Routine UIStore::EquipViewRoutine(StoreScreenView view) {
  if (ui::TweenAlpha *tween = tweenGrid.Get()) tween->SetValue(0);
  FillEquipView(GetEquipViewItems(view));
  engine::Ref<UIStoreItem> chosen;
  for (const auto &ref : scrollViewItems)
    if (UIStoreItem *card = ref.Get(); card && card->ID == DefaultCard(view)) {
      // Kept as a reference because it is used again after the three waits.
      chosen = card;
      SetSelected(card);
      break;
    }
  co_await engine::WaitForSeconds(0.3f);
  engine::GameObject *list = grid.Get();
  if (list) {
    if (ui::UIGrid *layout = list->GetComponent<ui::UIGrid>()) layout->Reposition();
    if (ui::UIScrollView *scroll = list->GetComponentInParent<ui::UIScrollView>(true)) scroll->ResetPosition();
  }
  co_await engine::WaitForSeconds(0.2f);
  list = grid.Get();
  // Centring goes to the first card of the list, which need not be the default card selected
  // above.
  UIStoreItem *first = scrollViewItems.empty() ? nullptr : scrollViewItems.front().Get();
  if (list && first) {
    ui::UICenterOnChild *centre = list->GetComponent<ui::UICenterOnChild>();
    if (!centre) centre = list->GetComponentInParent<ui::UICenterOnChild>(true);
    if (centre) centre->CenterOn(first->transform());
  }
  co_await engine::WaitForSeconds(0.4f);
  if (ui::TweenAlpha *tween = tweenGrid.Get()) {
    tween->SetEnabled(true);
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  // Set only once the fade starts, so until then HighlightSlotItems still lights the slots of the
  // previous view.
  currentView = view;
  // Selects the default card again now that centring on the first card is over. If no card had the
  // default ID, this passes null.
  SetSelected(chosen.Get());
}

// Gives the items one view lists, in stored order. Customizations live in a list of their own and
// return early; the other views filter the inventory. No player, an unreadable list or the VIP
// view gives an empty result.
ItemList UIStore::GetEquipViewItems(StoreScreenView view) const {
  ItemList out;
  const UserInfo *player = Player();
  if (!player) return out;
  if (view == StoreScreenView::CUSTOMIZATION) {
    const ItemList customs = player->Customization.AsList().value_or(ItemList{});
    Helpers::DebugLogWarning("GetCustomItems: items count: " + std::to_string(customs.size()));
    for (const ItemPtr &item : customs)
      if (item && !item->IsLocked && dynamic_cast<const CustomizationInfo *>(item.get())) out.push_back(item);
    Helpers::DebugLogWarning("GetCustomItems: ret items count: " + std::to_string(out.size()));
    return out;
  }
  const ItemList items = player->Inventory.AsList().value_or(ItemList{});
  // Read once before the loop, so that all boosts are judged against the same moment.
  const engine::DateTime now = GameClock::Now();
  for (const ItemPtr &item : items) {
    // A null entry makes both casts null, and then no case below can list it.
    const auto *weapon = dynamic_cast<const WeaponInfo *>(item.get());
    const auto *pickup = dynamic_cast<const PickupInfo *>(item.get());
    bool listed = false;
    switch (view) {
      case StoreScreenView::WEAPONS: listed = weapon && !weapon->IsLocked && !weapon->IsMelee; break;
      case StoreScreenView::MELEE: listed = weapon && !weapon->IsLocked && weapon->IsMelee; break;
      case StoreScreenView::ITEMS: listed = pickup && !pickup->IsBoost; break;
      case StoreScreenView::BOOSTS:
        // The VIP item is stored as a boost too, so it is excluded by ID; boosts that have run out
        // are dropped as well.
        listed = pickup && pickup->IsBoost && pickup->ID != VIP_ITEM && !pickup->IsExpired(now);
        break;
      case StoreScreenView::CUSTOMIZATION:
      case StoreScreenView::VIP: break;
    }
    if (listed) out.push_back(item);
  }
  return out;
}

// Replaces all cards with one for each non-null item. The selection is cleared along with the old
// cards, so until a new one is chosen RefreshEquip shows the empty state.
void UIStore::FillEquipView(const ItemList &list) {
  // Old cards leave the layout now; their destruction waits for the frame's end.
  for (const auto &ref : scrollViewItems)
    if (UIStoreItem *card = ref.Get()) {
      // Hidden at once because destruction is deferred; otherwise the grid would still make room
      // for the old cards when it is laid out below.
      card->gameObject().SetActive(false);
      engine::Destroy(&card->gameObject());
    }
  scrollViewItems.clear();
  selItem = nullptr;
  for (const ItemPtr &item : list) {
    if (!item) continue;
    UIStoreItem *card = AddItem(item, std::nullopt);
    if (!card) continue;
    const auto *pickup = dynamic_cast<const PickupInfo *>(item.get());
    // Only pickups that do not expire are counted. An expirable pickup, a weapon or a
    // customization takes the other branch and passes 0.
    if (pickup && !pickup->IsExpirable) {
      // What the player owns; an item not owned reads "x0".
      if (pickup->OwnedAmount > 0) card->SetAmount(pickup->OwnedAmount);
      else card->SetAmountEmpty();
    } else {
      card->SetAmount(0);
    }
    card->SetHighlight(false);
    card->SetEquipped(item->IsEquipped);
  }
  if (engine::GameObject *cards = grid.Get())
    if (ui::UIGrid *layout = cards->GetComponent<ui::UIGrid>()) layout->Reposition();
}

// Slots are lit first, then the selected item's details are redrawn, then the equipped marks of
// all cards. The last step also corrects cards that are not selected, which RefreshEquip does not
// touch.
void UIStore::LateUpdateEquip() {
  HighlightSlotItems(currentView);
  RefreshEquip();
  RefreshEquippedMarks(*this);
}

// Each slot is set on every call, lit or not, so a change of view also clears the old highlight.
// No view, boosts and VIP match no branch and leave all slots dark.
void UIStore::HighlightSlotItems(std::optional<StoreScreenView> view) {
  for (const auto &ref : slotItems) {
    PopupSlotItem *slot = ref.Get();
    if (!slot) continue;
    bool lit = false;
    if (view == StoreScreenView::WEAPONS) lit = slot->IsWeaponSlot();
    else if (view == StoreScreenView::ITEMS) lit = slot->IsItemSlot();
    else if (view == StoreScreenView::MELEE) lit = slot->IsMeleeSlot();
    else if (view == StoreScreenView::CUSTOMIZATION) lit = slot->IsCustomSlot();
    slot->SetHighlight(lit);
  }
}

// Redraws everything that depends on the selected card. Each kind of item sets or hides the same
// labels, rows and stars, because whatever a branch leaves alone would still show the previous
// item.
void UIStore::RefreshEquip() {
  // Nothing is redrawn while the cache is due for a rebuild or updates are frozen, so the panel
  // keeps its last content instead of showing outdated items.
  if (CacheNeedsRefresh() || FreezeUpdate) return;

  // An overlay takes the place of the character. Without one, the current character is shown again
  // on each pass, and that repetition is what lets ShowCustomization finish dressing a model that
  // was hidden on the pass before.
  if (hasOverlay) HideAllCharacters();
  else if (currentCharacter) ShowCharacterModel(*currentCharacter);
  else InitCharacter();

  ui::UILabel *name = lblWeapon.Get();
  ui::UILabel *description = lblDesc.Get();
  ui::UILabel *owned = lblOwned.Get();
  UIStats *rows = stats.Get();
  UIRankStars *stars = rank.Get();
  UIStoreItem *card = selItem.Get();
  if (!card) {
    HideStatRows(rows);
    SetLabel(name, "");
    SetLabel(description, "");
    // Nor is the last item's amount or time left.
    ShowLabel(owned, false);
    HideStars(stars);
    return;
  }
  // The card's own ID is used when it carries no item. The details are read from the cached entry,
  // so a rank or amount changed since the card was made is shown.
  const ItemPtr item = FindCached(card->Item ? card->Item->ID : card->ID);
  if (!item) return;
  if (item->ID == "AS_VAL") UITutorialManager::ReportStorePart(TutorialID::IN_MENU_SCROLL_TO_WEAPON);
  else if (item->ID == FIRST_PICKUPS) UITutorialManager::ReportStorePart(TutorialID::IN_MENU_SCROLL_TO_GRENADE);
  // Viewing the item is what clears its "new" flag. Customizations are stored in a separate list,
  // so they need the overload that names it; the plain one would address the inventory.
  if (item->IsRecentlyUnlocked) {
    if (UserInfo *player = Player()) {
      const ItemOperation seen(ItemOperationType::SET_RECENTLY_UNLOCKED, false);
      if (dynamic_cast<const CustomizationInfo *>(item.get())) player->UpdateItem(player->Customization, item->ID, seen);
      else player->UpdateItem(item->ID, seen);
    }
    card->SetRibbon(LocMan::Get("UI_NEW"), false);
  }
  if (stars) stars->Init(kRankStars);
  if (rows) rows->Init(kStatRows);
  card->SetEquipped(item->IsEquipped);

  if (const auto *weapon = dynamic_cast<const WeaponInfo *>(item.get())) {
    HideStars(stars);
    SetLabel(name, weapon->Name);
    ShowLabel(description, false);
    if (rows) WeaponStats(*rows, *weapon);
    ShowLabel(owned, false);
    if (weapon->IsUpgradable) ShowStars(stars, *weapon);
    else HideStars(stars);
    return;
  }
  if (dynamic_cast<const CustomizationInfo *>(item.get())) {
    HideStars(stars);
    SetLabel(name, LocMan::SetIfHasKey(item->Name));
    ShowLabel(description, true);
    SetLabel(description, LocalisedOrEmpty(item->Description));
    HideStatRows(rows);
    ShowLabel(owned, false);
    return;
  }
  const auto *pickup = dynamic_cast<const PickupInfo *>(item.get());
  if (!pickup) return;
  SetLabel(name, LocMan::SetIfHasKey(pickup->Name));
  ShowLabel(description, true);
  SetLabel(description, LocalisedOrEmpty(pickup->Description));
  // Starts at 1 because row 0 is the one row a pickup can use, and PickupStat decides on it below.
  if (rows)
    for (int row = 1; row < kStatRows; ++row) rows->SetStatActive(row, false);
  if (pickup->IsExpirable) {
    if (rows) rows->SetStatActive(0, false);
    const engine::DateTime now = GameClock::Now();
    if (owned) {
      owned->gameObject().SetActive(true);
      owned->SetColor(SaveManager::Colors::COLOR_TEAM_BLUE);
      // An active pickup shows the time it has left, an inactive one the expired text; both use
      // the same clock reading.
      owned->SetText(pickup->IsActive(now) ? StoreText::Format(LocMan::Get("UI_EXPIRES_IN"),
                                                               {pickup->GetRemainingSpanToString(now)})
                                           : LocMan::Get("UI_EXPIRED_2"));
    }
  } else {
    ShowLabel(owned, false);
  }
  if (rows) PickupStat(*rows, *pickup);
  if (pickup->IsUpgradable && !pickup->IsBoost) ShowStars(stars, *pickup);
  else HideStars(stars);
}

void UIStore::ShowHint() {
  SoundManagerWrapper::PlayClickSound();
  if (PopupManager *popups = Popups()) popups->ShowPopupHint("MSG_TUT_EQUIP");
}

// Searches inactive children too, so an icon that is currently hidden is still found. Returns the
// first sprite whose object is named exactly "lock", or null.
ui::UISprite *UIStore::FindLockIcon(engine::GameObject &object) {
  for (ui::UISprite *sprite : object.GetComponentsInChildren<ui::UISprite>(true))
    if (sprite->gameObject().name() == "lock") return sprite;
  return nullptr;
}

// Decodes the whole list into items and returns the entry that matches the selected card. The
// result is one of the pointers in items, so a caller can change the entry and then store the list
// it belongs to. Null means no selection or no match; items is filled in both cases.
ItemPtr UIStore::GetCurrentItem(const EncryptedList &list, ItemList &items) const {
  items = list.AsList().value_or(ItemList{});
  const UIStoreItem *card = selItem.Get();
  if (!card) return nullptr;
  const std::string &id = card->Item ? card->Item->ID : card->ID;
  const auto it = std::find_if(items.begin(), items.end(), [&](const ItemPtr &item) { return item && item->ID == id; });
  return it == items.end() ? nullptr : *it;
}

// Takes the holder as a reference by value, since it is used after a wait during which the object
// may be destroyed.
engine::Routine UIStore::PopulateCollection(engine::Ref<engine::GameObject> parent) {
  // The cache has to be rebuilt before the slots are read, or they would show what was equipped
  // earlier.
  co_await RebuildCache();
  const ItemList cached = itemsCache ? *itemsCache : ItemList{};
  if (engine::GameObject *holder = parent.Get()) {
    // A locked character can be looked at but not dressed; its slots are filled all the same.
    const bool wearable = currentCharacter && !currentCharacter->IsLocked;
    for (PopupSlotItem *slot : holder->GetComponentsInChildren<PopupSlotItem>(false)) {
      slot->SetParent(true);
      const ItemPtr item = EquippedIn(cached, slot->SlotType);
      if (item && wearable && dynamic_cast<const CustomizationInfo *>(item.get())) ShowCustomization(*item);
      if (item && dynamic_cast<const PickupInfo *>(item.get()))
        Helpers::DebugLogWarning("PopulateCollection: pickup " + item->Name + " equipped: " +
                                 (item->IsEquipped ? "True" : "False") +
                                 " slot: " + std::string(PopupSlotItem::SlotName(item->EquipSlot)));
      slot->SetLocked(false);
      if (item) slot->SetSlot(item->Name, item->ID, item->Icon, item->SpriteSizeX, item->SpriteSizeY);
      else slot->SetEmpty();
    }
  }
  // Outside the holder test, so the loading circle goes away even when the slots have disappeared.
  if (UILoadingCircle *spinner = engine::FindObjectOfType<UILoadingCircle>()) spinner->Hide();
}

// Fills only the entries that are still unset, so a service already supplied is kept. Each
// callback finds the store when it is called, not now, and so does nothing harmful if the panel is
// gone by then.
void UIStore::FillEquipServices(MenuServices &services) {
  if (!services.selectedEquipItem)
    services.selectedEquipItem = [](StoreScreen screen) -> std::shared_ptr<BaseItem> {
      MenuManager *menu = engine::FindObjectOfType<MenuManager>();
      UIStore *store = screen == StoreScreen::EQUIP ? EquipStore() : menu ? menu->MainStore.Get() : nullptr;
      const UIStoreItem *card = store ? store->SelectedItem() : nullptr;
      return card ? card->Item : nullptr;
    };
  if (!services.initCharacter)
    services.initCharacter = [] {
      if (UIStore *store = EquipStore()) store->InitCharacter();
    };
  if (!services.populateSlots)
    services.populateSlots = [] {
      UIStore *store = EquipStore();
      // A coroutine needs an active object to run on. If the panel is inactive PopulateCollection
      // would not run to hide the loading circle, so it is hidden here directly.
      if (store && store->gameObject().activeInHierarchy()) {
        store->StartCoroutine(store->PopulateCollection(store->SlotItems));
      } else if (UILoadingCircle *spinner = engine::FindObjectOfType<UILoadingCircle>()) {
        spinner->Hide();
      }
    };
}

// ---- Characters and slots ----

void UIStore::InitCharacter() {
  characters = PlayerCharacter::GetAllCharacters();
  const auto active = std::find_if(characters.begin(), characters.end(),
                                   [](const PlayerCharacter &c) { return c.IsActive && !c.IsLocked; });
  // A list without an active, unlocked character opens on the first unlocked one; a list with
  // none unlocked on its first character, which the player can then unlock.
  auto shown = active != characters.end() ? active
                                          : std::find_if(characters.begin(), characters.end(),
                                                         [](const PlayerCharacter &c) { return !c.IsLocked; });
  if (shown == characters.end()) shown = characters.begin();
  if (shown == characters.end()) return;
  // Browsing goes on from the character shown.
  characterIndex = static_cast<int>(shown - characters.begin());
  for (const auto &model : characterModels)
    if (engine::GameObject *object = model.Get(); object && object->activeSelf()) object->SetActive(false);
  ShowCharacterModel(*shown);
}

void UIStore::ShowCharacterModel(const PlayerCharacter &character) {
  // The character is on show before its head-wear is put on, so that it goes on this model.
  const PlayerCharacter shown = character;
  currentCharacter = shown;
  if (ui::UILabel *name = lblCharacterName.Get()) name->SetText(LocMan::Get(shown.CharacterName));
  if (engine::GameObject *overlay = lockedCharacterObj.Get()) overlay->SetActive(shown.IsLocked);
  if (ui::UILabel *price = lblCharUnlockPrice.Get(); price && shown.IsLocked)
    price->SetText(Helpers::GetStringWithCommas(shown.UnlockPriceGold));
  // Looking at a locked character leaves the active flags alone, so the last unlocked one stays
  // active. These flags change in memory only; Browse and CompleteCharacterUnlock do the storing.
  if (!shown.IsLocked) {
    for (PlayerCharacter &c : characters) c.IsActive = c.Type == shown.Type;
    if (itemsCache)
      if (const ItemPtr face = EquippedCustomIn(*itemsCache, HUDSlot::CUSTOMIZATION_FACE)) ShowCustomization(*face);
  }
  // Models are matched by object name, and each one is set, so showing one character hides the
  // rest.
  for (const auto &model : characterModels)
    if (engine::GameObject *object = model.Get()) object->SetActive(object->name() == shown.IconName);
}

// Finds the current character's model by name whether or not it is switched on, which matters
// because ShowCharacterModel dresses the character before it shows the model.
engine::GameObject *UIStore::GetActiveCharacterModel() const {
  if (!currentCharacter) return nullptr;
  for (const auto &model : characterModels)
    if (engine::GameObject *object = model.Get(); object && object->name() == currentCharacter->IconName) return object;
  return nullptr;
}

void UIStore::HideAllCharacters() {
  for (const auto &model : characterModels)
    if (engine::GameObject *object = model.Get()) object->SetActive(false);
}

// Shows a copy of the item's model, on the character if it is a customization. It is called again
// on each refresh, so the two early returns keep it from destroying and copying the model every
// time. After a change of character the first call finds no node on the hidden model and keeps the
// old copy; the next call finds the node, sees that the copy hangs elsewhere, and replaces it.
void UIStore::ShowCustomization(const BaseItem &item) {
  // Must come first, since the search for a model below dereferences weaponObjects.
  CollectWeaponObjects();
  engine::GameObject *character = GetActiveCharacterModel();
  engine::GameObject *worn = currentEquipObj.Get();
  // The same item already hangs under this character, so nothing has to change.
  if (worn && currentEquipID == item.ID && character && worn->transform().IsChildOf(character->transform())) return;

  const bool custom = dynamic_cast<const CustomizationInfo *>(&item) != nullptr;
  // Placement depends on both character and item, so the same hat can sit differently on two
  // characters. Weapons and the case without a character have none.
  const std::optional<CustomizationModelData> placement =
      custom && currentCharacter ? PlayerCharacter::FindPlacement(currentCharacter->Type, item.ID) : std::nullopt;
  // Nodes of a hidden model are not found: the model is shown in the same step, and the next
  // show puts the copy on.
  engine::Transform *node = nullptr;
  if (placement && character)
    for (engine::Transform *candidate : character->GetComponentsInChildren<engine::Transform>(false))
      if (candidate->gameObject().name() == placement->ParentTransform) {
        node = candidate;
        break;
      }
  // The panel shows its character every frame: a copy that cannot go anywhere better stays.
  if (worn && currentEquipID == item.ID && (!custom || !node)) return;

  if (worn) engine::Destroy(worn);
  currentEquipObj = nullptr;
  // Recorded even if no model is found below. currentEquipObj is then null, so a later call for
  // the same item searches again instead of returning early.
  currentEquipID = item.ID;
  engine::GameObject *copy = nullptr;
  for (const auto &ref : *weaponObjects) {
    engine::GameObject *model = ref.Get();
    if (!model || !SameModelName(model->name(), item.ID)) continue;
    // The copy is made beside its template, which stays unchanged for the next use.
    copy = engine::Instantiate(*model, model->transform().parent(), false);
    break;
  }
  currentEquipObj = copy;

  if (character) {
    // Clears parts left by earlier items, hidden ones included, before the new copy is placed on
    // its node.
    for (CustomizationPart *part : character->GetComponentsInChildren<CustomizationPart>(true))
      engine::Destroy(&part->gameObject());
    for (RotateWeapon *rotation : character->GetComponentsInChildren<RotateWeapon>(true)) {
      rotation->InitCustomPart();
      rotation->SetEnabled(false);
    }
  }
  if (!copy) {
    engine::Log::Warning("ShowCustomization: no model named " + item.ID);
    return;
  }
  copy->SetActive(true);
  // Anything that is not a customization stays where its template stands and needs no node.
  if (!custom) return;
  if (!node) {
    // A hat floating beside the character is worse than none.
    copy->SetActive(false);
    if (!placement) engine::Log::Warning("ShowCustomization: no placement of " + item.ID + " on this character");
    return;
  }
  PlayerCharacter::Place(copy->transform(), *node, *placement);
}

namespace {

// Steps through the characters by +1 or -1 and wraps at both ends. An unlocked character is also
// stored as the active one; a locked one is only shown.
void Browse(UIStore &store, int step) {
  SoundManagerWrapper::PlayClickSound();
  if (store.characters.empty()) store.characters = PlayerCharacter::GetAllCharacters();
  if (store.characters.empty()) return;
  const int count = static_cast<int>(store.characters.size());
  // In C++ the remainder of a negative number is negative, so count is added before the second
  // remainder. With 4 characters, going back from 0 gives -1, then 3; going forward from 3 gives
  // 4, then 0.
  store.characterIndex = ((store.characterIndex + step) % count + count) % count;
  const PlayerCharacter character = store.characters[static_cast<std::size_t>(store.characterIndex)];
  store.ShowCharacterModel(character);
  if (!character.IsLocked) PlayerCharacter::SetActiveCharacter(character.Type);
}

}  // namespace

void UIStore::NextCharacter() { Browse(*this, 1); }
void UIStore::PreviousCharacter() { Browse(*this, -1); }

// Only asks for confirmation: nothing is spent or unlocked here. The popup receives its own copy
// of the character, so browsing on does not change which one it is about.
void UIStore::UnlockCharacter() {
  UserInfo *player = Player();
  if (!player || !currentCharacter || !currentCharacter->IsLocked) return;
  if (!CheckPurse(*player, CoinType::GOLD, currentCharacter->UnlockPriceGold)) return;
  if (PopupManager *popups = Popups()) {
    const std::string message =
        StoreText::Format(LocMan::Get("UI_MSG_CONFIRM_UNLOCK_SLOT"), {LocMan::Get(currentCharacter->CharacterName)});
    popups->ShowPopupUnlock(PopupType::CONFIRM_UNLOCK, LocMan::Get("UI_TITLE_CONF_UNLOCK_SLOT"), message,
                            std::make_shared<PlayerCharacter>(*currentCharacter));
  }
}

// Carries out a confirmed unlock and returns true only if it was done. The lock and the purse are
// tested again on the list's own entry, so a repeated confirmation finds the character unlocked
// and charges nothing.
bool UIStore::CompleteCharacterUnlock(const PlayerCharacter &character) {
  UserInfo *player = Player();
  if (!player) return false;
  if (characters.empty()) characters = PlayerCharacter::GetAllCharacters();
  const auto it = std::find_if(characters.begin(), characters.end(),
                               [&](const PlayerCharacter &c) { return c.Type == character.Type; });
  if (it == characters.end() || !it->IsLocked) return false;
  if (!CheckPurse(*player, CoinType::GOLD, it->UnlockPriceGold)) return false;
  // Clears all flags first, so that exactly one character is active in the list that is saved.
  for (PlayerCharacter &other : characters) other.IsActive = false;
  it->IsActive = true;
  it->IsLocked = false;
  PlayerCharacter::SaveCharacters(characters);
  // currentCharacter is a separate copy that still says locked; showing the updated entry
  // refreshes it and removes the lock overlay.
  if (currentCharacter && currentCharacter->Type == it->Type) ShowCharacterModel(*it);
  SubtractSaveStats(*player, CoinType::GOLD, it->UnlockPriceGold, true);
  return true;
}

// Only tests whether the player can pay the fixed slot price in gold; the charge itself is made by
// CompleteSlotUnlock.
bool UIStore::BeginUnlockSlot(PopupSlotItem *) {
  UserInfo *player = Player();
  if (!player) return false;
  return CheckPurse(*player, CoinType::GOLD, static_cast<int>(SaveManager::DefaultValues::HUD_SLOT_UNLOCK));
}

void UIStore::CompleteSlotUnlock(int price) { SubtractSaveStats(CoinType::GOLD, price, true); }
