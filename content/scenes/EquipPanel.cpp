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

constexpr const char *kCard = "EquipCard";
constexpr const char *kStatRow = "EquipStatRow";
constexpr const char *kRankStar = "EquipRankStar";

engine::GameObject &At(engine::GameObject &object, float x, float y) {
  object.transform().SetLocalPosition({x, y, 0});
  return object;
}

// A card of the equipment list: what UIStoreItem looks up, a highlight for the selection and a
// collider, so that a touch selects it and a drag moves the list.
void CardTemplate(engine::GameObject &card) {
  card.AddComponent<ui::UISprite>().SetDimensions(160, 200);
  card.AddComponent<ui::UIBoxCollider>().size = {160, 200, 0};
  card.AddComponent<ui::UIDragScrollView>();
  UiKit::Label(card, "lblItemName");
  UiKit::Label(card, "lblAmount");
  StoreWidgets::Sprite(card, "icon", "", 97, 85);
  StoreWidgets::Sprite(card, "sprTime", "167", 32, 32).SetActive(false);
  StoreWidgets::Sprite(card, "sprEquipped", "check", 48, 48).SetActive(false);
  StoreWidgets::Sprite(card, "sprHighlight", "highlight", 170, 210).SetActive(false);
  engine::GameObject &ribbon = StoreWidgets::Sprite(card, "sprRibbon", "ribbon", 120, 30);
  UiKit::Label(ribbon, "lblNew");
  ribbon.SetActive(false);
  engine::GameObject &lock = StoreWidgets::Sprite(card, "lock", "lock", 40, 40);
  UiKit::Label(lock, "lblRequiredLVL");
  lock.SetActive(false);
  card.AddComponent<UIStoreItem>();
}

void StatRowTemplate(engine::GameObject &row) {
  row.AddComponent<ui::UIWidget>().SetDimensions(400, 36);
  UIStatItem &item = row.AddComponent<UIStatItem>();
  item.lblWeapStat = At(UiKit::Label(row, "lblWeapStat").gameObject(), -120, 0).GetComponent<ui::UILabel>();
  item.sprPrg = At(StoreWidgets::Sprite(row, "sprPrg", "stat_bar", 160, 14), 40, 0).GetComponent<ui::UISprite>();
  engine::GameObject &gain = At(StoreWidgets::Sprite(row, "sprPrgUpg", "stat_bar_upg", 160, 14), 40, 0);
  gain.SetActive(false);
  item.sprPrgUpg = gain.GetComponent<ui::UISprite>();
  item.lblStatDesc = At(UiKit::Label(row, "lblStatDesc").gameObject(), 150, 0).GetComponent<ui::UILabel>();
  ui::UILabel &upgrade = UiKit::Label(row, "lblStatUpg");
  At(upgrade.gameObject(), 190, 0).SetActive(false);
  item.lblStatUpg = upgrade;
  item.alphas.emplace_back(*item.sprPrgUpg);
}

void RankStarTemplate(engine::GameObject &star) {
  ui::UISprite &sprite = star.AddComponent<ui::UISprite>();
  sprite.SetSpriteName("star");
  sprite.SetDimensions(32, 32);
  star.AddComponent<UIRankStarItem>().starEnabled = sprite;
}

void RegisterTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine::Resources::RegisterTemplate(kCard, CardTemplate);
    engine::Resources::RegisterTemplate(kStatRow, StatRowTemplate);
    engine::Resources::RegisterTemplate(kRankStar, RankStarTemplate);
  });
}

// A row widget (stats or stars) whose first item is made from the template.
template <class Row>
Row &Rows(engine::GameObject &parent, const std::string &name, const char *templateName, float x, float y) {
  engine::GameObject &holder = At(UiKit::Empty(parent, name), x, y);
  engine::GameObject *first = ui::UITools::AddChild(holder, templateName);
  Row &row = holder.AddComponent<Row>();
  if (first) row.baseItem = first->GetComponent<ui::UIWidget>();
  return row;
}

// One quick-bar cell, built as the equip window's cells are: the locked and equipped looks,
// the icon and name, the highlight and the slot button.
PopupSlotItem &SlotCell(engine::GameObject &parent, const std::string &name, HUDSlot slot, float x) {
  engine::GameObject &cell = At(UiKit::Empty(parent, name), x, 0);
  PopupSlotItem &item = cell.AddComponent<PopupSlotItem>();
  item.SlotType = slot;
  StoreWidgets::Sprite(cell, "Background 1", "slot_bg", 120, 120);
  StoreWidgets::Sprite(cell, "LockedSlot", "lock", 60, 60).SetActive(false);
  engine::GameObject &equip = UiKit::Empty(cell, "EquipItem");
  StoreWidgets::Sprite(equip, "sprIcon", "", 97, 85);
  At(UiKit::Label(equip, "lblItemName").gameObject(), 0, -50);
  engine::GameObject &highlight = StoreWidgets::Sprite(cell, "sprHighlight", "highlight", 130, 130);
  highlight.SetActive(false);
  item.sprHighlight = highlight;
  engine::GameObject &button = UiKit::Button(cell, "btnSlot", "");
  button.AddComponent<PopupButton>().BtnType = PopupButtonType::EQUIP_SLOT;
  return item;
}

// A character's model: a body with the bone chain its head-wear placements hang from.
engine::GameObject &CharacterModel(engine::GameObject &parent, const PlayerCharacter &character) {
  engine::GameObject &model = UiKit::Empty(parent, character.IconName, false);
  model.AddComponent<engine::Renderer>();
  model.AddComponent<RotateWeapon>();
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
    head.transform().SetLocalPosition({0, 0.15f, 0});
    head.AddComponent<engine::Renderer>();
  }
  return model;
}

// The head-wear models, one per item that a character can wear, hidden until worn.
void HeadWear(engine::GameObject &anchor) {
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
  RegisterTemplates();
  UIStore::FillEquipServices(MenuServices::Current());
  engine::GameObject *window = menu.CharacterWindow.Get();
  if (!window) return;
  UIStore &equip = window->AddComponent<UIStore>();
  equip.IsEquipPanel = true;
  equip.cardTemplate = kCard;
  menu.EquipCharacter = equip;
  const engine::Ref<UIStore> ref(equip);

  // The character on show, its browse buttons and the unlock of a locked one.
  equip.lblCharacterName = At(UiKit::Label(*window, "lblCharacterName").gameObject(), 0, 260).GetComponent<ui::UILabel>();
  engine::GameObject &locked = UiKit::Empty(*window, "lockedCharacter", false);
  equip.lockedCharacterObj = locked;
  StoreWidgets::Sprite(locked, "sprLocked", "lock", 80, 80);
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
  for (const PlayerCharacter &character : PlayerCharacter::CHARACTERS())
    equip.characterModels.emplace_back(CharacterModel(characters, character));
  engine::GameObject &anchor = UiKit::Empty(*window, "WeaponAnchor");
  equip.WeaponAnchor = anchor;
  equip.Rotate = UiKit::Empty(anchor, "Rotate");
  HeadWear(anchor);

  // The owned items of the view on show, in a scrolling list centred on a card.
  engine::GameObject &list = At(UiKit::Empty(*window, "scrollView"), 0, -110);
  list.AddComponent<ui::UIPanel>();
  list.AddComponent<ui::UIScrollView>();
  engine::GameObject &grid = UiKit::Empty(list, "grid");
  grid.AddComponent<ui::UIGrid>().cellWidth = 170;
  grid.AddComponent<ui::UICenterOnChild>();
  equip.grid = grid;

  // The selected item's details.
  engine::GameObject &details = At(UiKit::Empty(*window, "Details"), 420, 200);
  equip.lblWeapon = UiKit::Label(details, "lblWeapon");
  equip.lblDesc = At(UiKit::Label(details, "lblDesc").gameObject(), 0, -40).GetComponent<ui::UILabel>();
  equip.lblOwned = At(UiKit::Label(details, "lblOwned").gameObject(), 0, -80).GetComponent<ui::UILabel>();
  equip.stats = Rows<UIStats>(details, "stats", kStatRow, 0, -130);
  equip.rank = Rows<UIRankStars>(details, "rank", kRankStar, -170, -390);

  // The quick bar: a touch on a cell equips the selected item there, or switches to the
  // cell's view.
  engine::GameObject &slots = At(UiKit::Empty(*window, "SlotItems"), -390, -250);
  equip.SlotItems = slots;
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
    x += 130;
  }
}
