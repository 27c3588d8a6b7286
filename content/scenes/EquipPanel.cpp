/*
 * Builds the equipment screen's object tree and hands its parts to one UIStore switched to equip
 * mode. BuildEquipPanel adds that store to the character window, then builds the character
 * display, the item list, the details and the quick bar, storing references in the store's fields
 * as it goes. The helpers above it make the repeated pieces: character models, head-wear and slot
 * cells. Clicks on the browse, unlock and hint buttons go back to the store.
 */
#include "content/scenes/EquipPanel.h"

#include <mutex>
#include <set>
#include <string>

#include "content/scenes/StoreWidgets.h"
#include "content/scenes/UiKit.h"
#include "core/items/CustomizationPart.h"
#include "core/items/HUDSlot.h"
#include "core/player/PlayerCharacter.h"
#include "core/text/LocMan.h"
#include "core/widgets/RotateWeapon.h"
#include "core/widgets/UIRankStarItem.h"
#include "core/widgets/UIRankStars.h"
#include "core/widgets/UIStatItem.h"
#include "core/widgets/UIStats.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "frontend/PopupButton.h"
#include "frontend/PopupSlotItem.h"
#include "store/UIStore.h"
#include "ui/TweenAlpha.h"
#include "ui/UIBoxCollider.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIDragScrollView.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"
#include "ui/UIWidget.h"

namespace {

// Places an object and returns it, so creation and placement fit in one expression. The
// coordinates are local to the parent.
engine::GameObject &At(engine::GameObject &object, float x, float y) {
  object.transform().SetLocalPosition({x, y, 0});
  return object;
}

// One quick-bar cell, built as the equip window's cells are: the locked and equipped looks,
// the icon and name, the highlight and the slot button.
PopupSlotItem &SlotCell(engine::GameObject &parent, const std::string &name, HUDSlot slot, float x) {
  engine::GameObject &cell = At(UiKit::Empty(parent, name), x, 0);
  PopupSlotItem &item = cell.AddComponent<PopupSlotItem>();
  item.SlotType = slot;
  StoreWidgets::Sprite(cell, "Background 1", "slot_bg", 120, 120);
  // Lock and highlight both start hidden, so a fresh cell looks unlocked and unselected.
  StoreWidgets::Sprite(cell, "LockedSlot", "lock", 60, 60).SetActive(false);
  engine::GameObject &equip = UiKit::Empty(cell, "EquipItem");
  StoreWidgets::Sprite(equip, "sprIcon", "", 97, 85);
  At(UiKit::Label(equip, "lblItemName").gameObject(), 0, -50);
  engine::GameObject &highlight = StoreWidgets::Sprite(cell, "sprHighlight", "highlight", 130, 130);
  highlight.SetActive(false);
  // The cell keeps a reference through which the inactive highlight can be switched on.
  item.sprHighlight = highlight;
  engine::GameObject &button = UiKit::Button(cell, "btnSlot", "");
  // The button type is the same in every cell; only SlotType on the cell tells them apart.
  button.AddComponent<PopupButton>().BtnType = PopupButtonType::EQUIP_SLOT;
  return item;
}

// A character's model: a body with the bone chain its head-wear placements hang from.
engine::GameObject &CharacterModel(engine::GameObject &parent, const PlayerCharacter &character) {
  engine::GameObject &model = UiKit::Empty(parent, character.IconName, false);
  model.AddComponent<engine::Renderer>();
  model.AddComponent<RotateWeapon>();
  // Several items can hang from the same parent, and the set leaves one node per name. A character
  // without rows in CHAR_DATA gets a spine and neck but no head nodes.
  std::set<std::string> nodes;
  const auto &table = PlayerCharacter::CHAR_DATA();
  if (const auto rows = table.find(character.Type); rows != table.end())
    for (const CustomizationModelData &row : rows->second) nodes.insert(row.ParentTransform);
  engine::GameObject &spine = UiKit::Empty(model, "Spine");
  spine.transform().SetLocalPosition({0, 1.0f, 0});
  engine::GameObject &neck = UiKit::Empty(spine, "Neck");
  neck.transform().SetLocalPosition({0, 0.45f, 0});
  for (const std::string &node : nodes) {
    engine::GameObject &head = UiKit::Empty(neck, node);
    // Heights add up along the chain: 1.0 + 0.45 + 0.15 puts each head node 1.6 above the model's
    // root.
    head.transform().SetLocalPosition({0, 0.15f, 0});
    head.AddComponent<engine::Renderer>();
  }
  return model;
}

// The head-wear models, one per item that a character can wear, hidden until worn.
void HeadWear(engine::GameObject &anchor) {
  // An item may be listed for several characters; the set makes sure its model is built once,
  // under its ID as the object's name.
  std::set<std::string> ids;
  for (const auto &[type, rows] : PlayerCharacter::CHAR_DATA())
    for (const CustomizationModelData &row : rows) ids.insert(row.ID);
  for (const std::string &id : ids) {
    engine::GameObject &model = UiKit::Empty(anchor, id, false);
    model.AddComponent<engine::Renderer>();
    model.AddComponent<CustomizationPart>();
  }
}

}  // namespace

void BuildEquipPanel(engine::GameObject & /*root*/, MenuManager &menu) {
  engine::GameObject *window = menu.CharacterWindow.Get();
  // Without a character window nothing is built, and menu.EquipCharacter is left as it was.
  if (!window) return;
  UIStore &equip = window->AddComponent<UIStore>();
  equip.IsEquipPanel = true;
  equip.cardTemplate = StoreWidgets::StoreCardTemplate();
  menu.EquipCharacter = equip;
  // The button callbacks hold this Ref by value and ask it again at each click, so a click that
  // finds no store does nothing.
  const engine::Ref<UIStore> ref(equip);

  // The character on show, its browse buttons and the unlock of a locked one.
  equip.lblCharacterName = At(UiKit::Label(*window, "lblCharacterName").gameObject(), 0, 260).GetComponent<ui::UILabel>();
  // The lock, the price and the unlock button are children of this one hidden object, so a single
  // switch shows or hides all three.
  engine::GameObject &locked = UiKit::Empty(*window, "lockedCharacter", false);
  equip.lockedCharacterObj = locked;
  StoreWidgets::Sprite(locked, "sprLocked", "lock", 80, 80);
  // At returns the object and not the label, hence the lookup of the label after placing it.
  equip.lblCharUnlockPrice = At(UiKit::Label(locked, "lblCharUnlockPrice").gameObject(), 0, -60).GetComponent<ui::UILabel>();
  At(UiKit::Button(locked, "btnUnlockCharacter", LocMan::Get("UI_CONFIRM_UNLOCK"),
                   [ref] {
                     if (UIStore *store = ref.Get()) store->UnlockCharacter();
                   }),
     0, -120);
  At(UiKit::Button(*window, "btnNextCharacter", ">",
                   [ref] {
                     if (UIStore *store = ref.Get()) store->NextCharacter();
                   }),
     200, 60);
  At(UiKit::Button(*window, "btnPreviousCharacter", "<",
                   [ref] {
                     if (UIStore *store = ref.Get()) store->PreviousCharacter();
                   }),
     -200, 60);
  At(UiKit::Button(*window, "btnHint", "?",
                   [ref] {
                     if (UIStore *store = ref.Get()) store->ShowHint();
                   }),
     -560, 280);

  engine::GameObject &characters = UiKit::Empty(*window, "Characters");
  // Models are appended in the order of CHARACTERS(), so a model's index is its character's index
  // there; skipping a character here would shift the rest.
  for (const PlayerCharacter &character : PlayerCharacter::CHARACTERS())
    equip.characterModels.emplace_back(CharacterModel(characters, character));
  engine::GameObject &anchor = UiKit::Empty(*window, "WeaponAnchor");
  equip.WeaponAnchor = anchor;
  equip.Rotate = UiKit::Empty(anchor, "Rotate");
  // Head-wear goes under the anchor itself, beside "Rotate" and not below it.
  HeadWear(anchor);

  // The owned items of the view on show, in a scrolling list centred on a card.
  engine::GameObject &list = At(UiKit::Empty(*window, "scrollView"), 0, -110);
  equip.panel = list.AddComponent<ui::UIPanel>();
  equip.baseScrollItem = list.AddComponent<ui::UIScrollView>();
  // The list fades in once a view's cards are centred.
  ui::TweenAlpha &fade = list.AddComponent<ui::TweenAlpha>();
  fade.from = 0.0f;
  fade.to = 1.0f;
  fade.duration = 0.3f;
  // Disabled so that the fade does not play while the screen is being built; it is reached later
  // through tweenGrid.
  fade.SetEnabled(false);
  equip.tweenGrid = fade;
  engine::GameObject &grid = UiKit::Empty(list, "grid");
  // Cards sit 170 apart. The grid and the centring are on the same object, a child of the one that
  // scrolls.
  grid.AddComponent<ui::UIGrid>().cellWidth = 170;
  equip.centerChild = grid.AddComponent<ui::UICenterOnChild>();
  equip.grid = grid;

  // The selected item's details.
  engine::GameObject &details = At(UiKit::Empty(*window, "Details"), 420, 200);
  equip.lblWeapon = UiKit::Label(details, "lblWeapon");
  equip.lblDesc = At(UiKit::Label(details, "lblDesc").gameObject(), 0, -40).GetComponent<ui::UILabel>();
  equip.lblOwned = At(UiKit::Label(details, "lblOwned").gameObject(), 0, -80).GetComponent<ui::UILabel>();
  equip.stats = StoreWidgets::StatRows(details, "stats", 0, -130);
  equip.rank = StoreWidgets::RankStars(details, "rank", -170, -390);

  // The quick bar: a touch on a cell equips the selected item there, or switches to the
  // cell's view.
  engine::GameObject &slots = At(UiKit::Empty(*window, "SlotItems"), -390, -250);
  equip.SlotItems = slots;
  // The order of this table is the order on screen, left to right, and the order of slotItems.
  const struct {
    const char *name;
    HUDSlot slot;
  } cells[] = {
      {"cellWeapon1", HUDSlot::WEAPON_FIRST},       {"cellWeapon2", HUDSlot::WEAPON_SECOND},
      {"cellMelee", HUDSlot::MELEE_FIRST},          {"cellItem1", HUDSlot::ITEM_PRIMARY},
      {"cellItem2", HUDSlot::ITEM_SECONDARY},       {"cellHead", HUDSlot::CUSTOMIZATION_HEAD},
      {"cellFace", HUDSlot::CUSTOMIZATION_FACE},
  };
  float x = 0;
  for (const auto &cell : cells) {
    equip.slotItems.emplace_back(SlotCell(slots, cell.name, cell.slot, x));
    // Seven cells 130 apart run from 0 to 780, and the parent at -390 centres the row: the outer
    // cells land at -390 and 390. Another cell would need a new parent offset to stay centred.
    x += 130;
  }
}
