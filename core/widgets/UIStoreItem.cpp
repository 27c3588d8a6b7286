/*
 * Binds a store card to its data and writes to its child widgets. Most setters first run
 * InitLabels, which fills the widget references still unset and hides the equipped mark;
 * SetHighlight and SetItemType use only what was found before. Start connects drags of the
 * surrounding list to the store's sound, and OnDestroy disconnects them. A click hands the card to
 * the store as the selection.
 */
#include "core/widgets/UIStoreItem.h"

#include "core/save/SaveManager.h"
#include "core/SoundManagerWrapper.h"
#include "core/widgets/StoreButton.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "ui/UIScrollView.h"

#include <utility>

namespace {

// The child at the path, else the first object below the card (inactive ones included) with
// that name.
engine::GameObject* FindChild(engine::GameObject& card, std::string_view pathOrName) {
  // Paths such as "lock/lblRequiredLVL" are resolved here; the search below compares whole object
  // names, which finds a plain name at any depth.
  if (engine::Transform* at = card.transform().Find(pathOrName)) return &at->gameObject();
  engine::GameObject* found = nullptr;
  for (engine::Transform* t : card.GetComponentsInChildren<engine::Transform>(true))
    if (&t->gameObject() != &card && t->gameObject().name() == pathOrName) {
      found = &t->gameObject();
      break;
    }
  return found;
}

template <class W>
void Lookup(engine::Ref<W>& widget, engine::GameObject& card, std::string_view pathOrName) {
  // A widget already set is kept, while one that was not found is searched for again on the next
  // call.
  if (widget) return;
  if (engine::GameObject* child = FindChild(card, pathOrName)) widget = child->GetComponent<W>();
}

template <class W>
void Show(const engine::Ref<W>& widget, bool shown) {
  if (widget) widget->gameObject().SetActive(shown);
}

}  // namespace

void UIStoreItem::Init(StoreView& store, ItemPtr item) {
  Store = &store;
  Item = std::move(item);
}

// `Store` and `HudButton` keep their earlier values here.
void UIStoreItem::Init(ItemPtr item) { Item = std::move(item); }

void UIStoreItem::Init(engine::Component& hudButton, ItemPtr item) {
  HudButton = &hudButton;
  Item = std::move(item);
}

void UIStoreItem::Init(std::string id) { ID = std::move(id); }

void UIStoreItem::InitLabels() {
  engine::GameObject& card = gameObject();
  Lookup(lblReqLVL, card, LBL_REQ_LVL);
  Lookup(lblItemName, card, LBL_ITEM_NAME);
  Lookup(lblEquipped, card, LBL_EQUIPPED);
  Lookup(lblRibbon, card, LBL_RIBBON);
  Lookup(lblAmount, card, LBL_AMOUNT);
  Lookup(sprRibbon, card, SPR_RIBBON);
  Lookup(sprTime, card, SPR_TIME);
  Lookup(sprEquipped, card, SPR_EQUIPPED);
  Lookup(sprHighlight, card, SPR_HIGHLIGHT);
  // The lock sprite sits on the parent of the level label, so this has to follow that label's
  // lookup.
  if (!lockIcon && lblReqLVL)
    if (engine::Transform* lock = lblReqLVL->transform().parent()) lockIcon = lock->gameObject().GetComponent<ui::UISprite>();
  Lookup(itemIcon, card, SPR_ICON);
  Show(sprEquipped, false);
}

void UIStoreItem::SetItemName(const std::string& text) {
  InitLabels();
  if (lblItemName) lblItemName->SetText(text);
}

void UIStoreItem::SetRibbon(const std::string& text, bool shown) {
  InitLabels();
  Show(sprRibbon, shown);
  if (lblRibbon) lblRibbon->SetText(text);
}

void UIStoreItem::Lock(int requiredLevel) {
  InitLabels();
  if (requiredLevel > 0) {
    Show(lockIcon, true);
    if (lblReqLVL) lblReqLVL->SetText(engine::Culture::Current().FormatInt(requiredLevel));
  } else {
    // The label keeps its last level text, which Lock(5) would have set to "5".
    Show(lockIcon, false);
  }
}

// Without a level this only runs the lookup and leaves the lock icon as it is.
void UIStoreItem::Lock() { InitLabels(); }

void UIStoreItem::Unlock() {
  InitLabels();
  Show(lockIcon, false);
}

void UIStoreItem::SetIcon(const std::string& spriteName, int width, int height) {
  InitLabels();
  if (!itemIcon) return;
  itemIcon->SetSpriteName(spriteName);
  itemIcon->SetDimensions(width, height);
}

void UIStoreItem::SetEquipped(bool equipped) {
  // The lookup has to come first, since it would hide a mark shown before it.
  InitLabels();
  Show(sprEquipped, equipped);
}

void UIStoreItem::SetTimeIcon(bool shown) {
  InitLabels();
  Show(sprTime, shown);
}

void UIStoreItem::SetAmount(int amount) {
  InitLabels();
  if (!lblAmount) return;
  // An amount and the time icon exclude each other here, so SetTimeIcon(true) or SetAmmoType must
  // come after this call.
  Show(sprTime, false);
  if (amount > 0) {
    lblAmount->SetText("x" + engine::Culture::Current().FormatInt(amount));
    lblAmount->SetColor(SaveManager::Colors::COLOR_WHITE);
  } else {
    lblAmount->SetText({});
  }
}

void UIStoreItem::SetTime(const std::string& text) {
  // The lookup runs only when the label is missing, so a time updated repeatedly leaves the
  // equipped mark alone.
  if (!lblAmount) InitLabels();
  if (!lblAmount) return;
  lblAmount->SetText(text);
  lblAmount->SetColor(SaveManager::Colors::COLOR_TEAM_BLUE);
}

// Unlike SetAmount(0), which blanks the label, this shows a visible "x0".
void UIStoreItem::SetAmountEmpty() {
  InitLabels();
  if (!lblAmount) return;
  Show(sprTime, false);
  lblAmount->SetText("x0");
  lblAmount->SetColor(SaveManager::Colors::COLOR_WHITE);
}

// Without a lookup here, nothing happens until another call has found the sprite, and the equipped
// mark is untouched.
void UIStoreItem::SetHighlight(bool shown) { Show(sprHighlight, shown); }

// Changes the icon's sprite and the amount's colour but not whether the icon is shown.
void UIStoreItem::SetItemType(bool isTime) {
  if (sprTime)
    sprTime->SetSpriteName(std::string(isTime ? SaveManager::SpriteSizes::SPRITE_TIME : SaveManager::SpriteSizes::SPRITE_AMNT));
  if (lblAmount) lblAmount->SetColor(isTime ? SaveManager::Colors::COLOR_TEAM_BLUE : SaveManager::Colors::COLOR_WHITE);
}

void UIStoreItem::SetAmmoType() {
  InitLabels();
  Show(sprTime, true);
  if (sprTime) sprTime->SetSpriteName(std::string(SaveManager::SpriteSizes::SPRITE_AMMO));
  if (lblAmount) lblAmount->SetColor(SaveManager::Colors::COLOR_WHITE);
}

void UIStoreItem::SetRewardLabel(const std::string& text) {
  InitLabels();
  if (lblAmount) lblAmount->SetText(text);
}

void UIStoreItem::SetRewardLabel(const std::string& text, const engine::Color& color) {
  InitLabels();
  // Without an amount label the item name is not recoloured either.
  if (!lblAmount) return;
  lblAmount->SetText(text);
  lblAmount->SetColor(color);
  if (lblItemName) lblItemName->SetColor(color);
}

void UIStoreItem::Start() {
  InitLabels();
  drag = GetComponent<ui::UIDragScrollView>();
  // The store must be bound before Start runs, or the card makes no drag subscription.
  if (!drag || !Store) return;
  ui::UIScrollView* scrollView = drag->scrollView ? drag->scrollView.Get() : GetComponentInParent<ui::UIScrollView>(true);
  if (!scrollView) return;
  // The handler holds its own reference to the store rather than to the card, and tests it at each
  // drag because the store may be gone by then.
  engine::Ref<StoreView> store = Store;
  dragSubscription_ = scrollView->onDragStarted.Add([store] {
    if (store) store->PlayMovingSound();
  });
  // Kept so that OnDestroy removes the handler from the very view it was added to, even if `drag`
  // changes meanwhile.
  dragScrollView_ = scrollView;
}

void UIStoreItem::OnDestroy() {
  // Cards come and go while their list stays: each takes its handler along.
  if (ui::UIScrollView* scrollView = dragScrollView_.Get()) scrollView->onDragStarted.Remove(dragSubscription_);
}

void UIStoreItem::OnClick() {
  StoreView* store = Store.Get();
  if (!store) {
    engine::Log::Warning("Store is null!");
    return;
  }
  store->SetSelected(this);
  SoundManagerWrapper::PlayClickSound();
}

const engine::MessageTable* UIStoreItem::Messages() const {
  // The table is built on the first call and shared by all cards; it lets the "OnClick" message
  // reach the method by name.
  static const auto table = engine::MessageTable::Of<UIStoreItem>({{"OnClick", &UIStoreItem::OnClick}});
  return &table;
}
