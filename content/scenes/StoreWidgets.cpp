/*
 * Builds the store's shared widgets in two ways. Buttons, sprites and the preview anchor are
 * created directly under a parent, while cards, statistic rows and rank stars are described by
 * builder functions registered with engine::Resources under a template name. A template must be
 * registered before it is instantiated, so StoreCardTemplate and FirstItem each do that behind a
 * once flag before the name is used. The row builders then keep the first instance as the base
 * item from which further ones are made.
 */
#include "content/scenes/StoreWidgets.h"

#include "content/scenes/UiKit.h"
#include "core/text/LocMan.h"
#include "core/widgets/StoreButton.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "core/TitleData.h"
#include "core/items/EncryptedList.h"
#include "core/widgets/UIRankStarItem.h"
#include "core/widgets/UIRankStars.h"
#include "core/widgets/UIStatItem.h"
#include "core/widgets/UIStats.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIButton.h"
#include "ui/UIDragScrollView.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"

#include <mutex>

// A child that is found keeps its own caption, and captionKey is then ignored. The text is looked
// up only when a button is created.
engine::GameObject &StoreWidgets::Child(engine::GameObject &parent, const std::string &name,
                                        const std::string &captionKey) {
  if (engine::Transform *found = parent.transform().Find(name)) return found->gameObject();
  return UiKit::Button(parent, name, LocMan::Get(captionKey));
}

StoreButton &StoreWidgets::StoreButtonOn(engine::GameObject &parent, const std::string &name,
                                         const std::string &captionKey, TransactionType kind, float x, float y) {
  // Must be read before Child runs: afterwards the name always exists, and a new button would
  // never be given its position.
  const bool placed = parent.transform().Find(name) != nullptr;
  engine::GameObject &object = Child(parent, name, captionKey);
  if (!placed) object.transform().SetLocalPosition({x, y, 0});
  // Reuses a StoreButton component that is already there, so that an object does not end up with
  // two of them.
  StoreButton &button =
      object.GetComponent<StoreButton>() ? *object.GetComponent<StoreButton>() : object.AddComponent<StoreButton>();
  button.ButtonType = kind;
  button.LblPrice = UiKit::Label(object, "lblPrice");
  button.lblBuy = UiKit::Label(object, "lblBuy");
  button.LblAmount = UiKit::Label(object, "lblAmount");
  // Starts inactive, and the level label is its child, so showing or hiding this one object covers
  // both. The upgrade timer below works the same way.
  engine::GameObject &lock = UiKit::Empty(object, "cashLocked", false);
  button.cashLockedObject = lock;
  button.LblReqLvl = UiKit::Label(lock, "lblReqLvl");
  engine::GameObject &timer = UiKit::Empty(object, "upgradeTimer", false);
  button.uprgadeTimerObj = timer;
  button.LblUpgradeTimer = UiKit::Label(timer, "lblUpgradeTimer");
  // Belongs to the button itself and not to the timer object, so hiding the timer does not hide
  // this label.
  button.LblTimeBeforeUpgrade = UiKit::Label(object, "lblTimeBefore");
  return button;
}

// Returns the object and not the sprite, so that callers can place or hide it; those that need the
// widget fetch it with GetComponent.
engine::GameObject &StoreWidgets::Sprite(engine::GameObject &parent, const std::string &name, const std::string &sprite,
                                         int width, int height) {
  engine::GameObject &object = UiKit::Empty(parent, name);
  ui::UISprite &widget = object.AddComponent<ui::UISprite>();
  widget.SetSpriteName(sprite);
  widget.SetDimensions(width, height);
  return object;
}

namespace {

constexpr const char *kStoreCard = "StoreCard";

// Turns an empty object into a card. No references are assigned to UIStoreItem here, so the child
// names are the only link to the parts; renaming one needs a check of the code that looks it up.
void BuildStoreCard(engine::GameObject &card) {
  card.AddComponent<ui::UISprite>().SetDimensions(160, 200);
  // As large as the card's sprite, so the whole card takes clicks, and a drag that starts on a
  // card can scroll the list.
  card.AddComponent<ui::UIBoxCollider>().size = {160, 200, 0};
  card.AddComponent<ui::UIButton>();
  card.AddComponent<ui::UIDragScrollView>();
  UiKit::Label(card, "lblItemName");
  UiKit::Label(card, "lblAmount");
  StoreWidgets::Sprite(card, "icon", "", 97, 85);
  StoreWidgets::Sprite(card, "sprTime", "167", 32, 32).SetActive(false);
  StoreWidgets::Sprite(card, "sprEquipped", "check", 48, 48).SetActive(false);
  // Larger than the 160 x 200 card by 10 each way, so a rim of 5 shows on every side.
  StoreWidgets::Sprite(card, "sprHighlight", "highlight", 170, 210).SetActive(false);
  engine::GameObject &ribbon = StoreWidgets::Sprite(card, "sprRibbon", "ribbon", 120, 30);
  UiKit::Label(ribbon, "lblNew");
  ribbon.SetActive(false);
  engine::GameObject &lock = StoreWidgets::Sprite(card, "lock", "lock", 40, 40);
  UiKit::Label(lock, "lblRequiredLVL");
  lock.SetActive(false);
  card.AddComponent<UIStoreItem>();
}

// Returns the object it was given, so that placing can be wrapped around a creating call within
// one expression.
engine::GameObject &Placed(engine::GameObject &object, float x, float y) {
  object.transform().SetLocalPosition({x, y, 0});
  return object;
}

}  // namespace

// Can be called any number of times and from several threads, as the flag lets the registration
// through once. The returned pointer is to a constant and stays valid.
const char *StoreWidgets::StoreCardTemplate() {
  static std::once_flag once;
  std::call_once(once, [] { engine::Resources::RegisterTemplate(kStoreCard, BuildStoreCard); });
  return kStoreCard;
}

namespace {

constexpr const char *kStatRow = "StoreStatRow";
constexpr const char *kRankStar = "StoreRankStar";

// Lays the parts out from the row's centre: the name covers -210 to -50, the bars -40 to 120 and
// the value 120 to 180. Widening one part means shifting its neighbours.
void BuildStatRow(engine::GameObject &row) {
  ui::UISprite &background = row.AddComponent<ui::UISprite>();
  background.SetSpriteName("stat_bg");
  background.SetDimensions(420, 36);
  UIStatItem &item = row.AddComponent<UIStatItem>();
  ui::UILabel &statName = UiKit::Label(row, "lblWeapStat");
  statName.SetDimensions(160, 30);
  statName.transform().SetLocalPosition({-130, 0, 0});
  item.lblWeapStat = statName;
  // Both bars get the same place and size, so they overlap and their fill amounts can be compared
  // directly.
  for (const char *bar : {"sprPrg", "sprPrgUpg"}) {
    ui::UISprite &fill = *Placed(StoreWidgets::Sprite(row, bar, "bar_fill", 160, 14), 40, 0).GetComponent<ui::UISprite>();
    fill.SetType(ui::UISprite::Type::Filled);
    fill.SetFillDirection(ui::UISprite::FillDirection::Horizontal);
    // The conversion to std::string compares the characters; comparing the two pointers would not
    // do so reliably.
    if (std::string(bar) == "sprPrg") item.sprPrg = fill;
    else item.sprPrgUpg = fill;
  }
  // Has to follow the loop, which assigns sprPrgUpg. The upgrade bar and the gain label both start
  // hidden.
  item.sprPrgUpg->gameObject().SetActive(false);
  ui::UILabel &value = UiKit::Label(row, "lblStatDesc");
  value.SetDimensions(60, 30);
  value.transform().SetLocalPosition({150, 0, 0});
  item.lblStatDesc = value;
  ui::UILabel &gain = UiKit::Label(row, "lblStatUpg");
  gain.SetDimensions(60, 30);
  gain.transform().SetLocalPosition({195, 0, 0});
  gain.gameObject().SetActive(false);
  item.lblStatUpg = gain;
  item.alphas = {engine::Ref<ui::UIWidget>(background)};
}

// The sprite sits on the star object itself, where RankStars looks for it when it sets baseItem.
void BuildRankStar(engine::GameObject &star) {
  ui::UISprite &sprite = star.AddComponent<ui::UISprite>();
  sprite.SetSpriteName("star");
  sprite.SetDimensions(32, 32);
  star.AddComponent<UIRankStarItem>().starEnabled = sprite;
}

// The first item of a row, made from its template so that the row can copy it.
engine::GameObject &FirstItem(engine::GameObject &row, const char *templateName, const std::string &name) {
  // One flag serves both templates: the first call registers the two of them, whichever was asked
  // for, so later calls with either name find theirs.
  static std::once_flag once;
  std::call_once(once, [] {
    engine::Resources::RegisterTemplate(kStatRow, BuildStatRow);
    engine::Resources::RegisterTemplate(kRankStar, BuildRankStar);
  });
  engine::GameObject *item = ui::UITools::AddChild(row, templateName);
  item->SetName(name);
  return *item;
}

}  // namespace

UIStats &StoreWidgets::StatRows(engine::GameObject &parent, const std::string &name, float x, float y) {
  engine::GameObject &list = Placed(UiKit::Empty(parent, name), x, y);
  UIStats &stats = list.AddComponent<UIStats>();
  // Relies on BuildStatRow putting a UISprite on the row object itself, because GetComponent does
  // not search the children.
  stats.baseItem = FirstItem(list, kStatRow, "statRow").GetComponent<ui::UISprite>();
  return stats;
}

UIRankStars &StoreWidgets::RankStars(engine::GameObject &parent, const std::string &name, float x, float y) {
  engine::GameObject &row = Placed(UiKit::Empty(parent, name), x, y);
  UIRankStars &stars = row.AddComponent<UIRankStars>();
  stars.baseItem = FirstItem(row, kRankStar, "star").GetComponent<ui::UISprite>();
  return stars;
}

engine::GameObject &StoreWidgets::PreviewAnchor(engine::GameObject &parent, const std::string &name) {
  engine::GameObject &anchor = UiKit::Empty(parent, name);
  UiKit::Empty(anchor, "Rotate");
  // If Deserialize gives no value, an empty list is used and the anchor is still built, only
  // without those models. The lists are read once, here, so the title data must be cached before
  // this call.
  ItemList items = EncryptedList::Deserialize(TitleData::GetCached("inventory_new")).value_or(ItemList{});
  const ItemList customs = EncryptedList::Deserialize(TitleData::GetCached("customization")).value_or(ItemList{});
  items.insert(items.end(), customs.begin(), customs.end());
  for (const ItemPtr &item : items) {
    // Skips null items, items without an ID and names already under the anchor. An ID that appears
    // in both lists therefore gets one model, and an item named "Rotate" would get none.
    if (!item || item->ID.empty() || anchor.transform().Find(item->ID)) continue;
    engine::GameObject &model = UiKit::Empty(anchor, item->ID, false);
    model.AddComponent<engine::Renderer>();
  }
  return anchor;
}
