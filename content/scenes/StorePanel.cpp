/*
 * Assembles the store screen in code on the window object that the menu already holds.
 * BuildStorePanel adds the UIStore component first, then hands it to three helpers that create the
 * list, the details and the action buttons and store a reference to what they build in its fields.
 * Buttons are looked up by name and reused where the window has them, while labels, sprites and
 * empty objects are created anew on each call, so one window should be built only once. The
 * equipment and reward panels are built afterwards, whether or not there is a store window.
 */
#include "content/scenes/StorePanel.h"

#include <string>

#include "content/scenes/EquipPanel.h"
#include "content/scenes/RewardPanels.h"
#include "content/scenes/StoreWidgets.h"
#include "content/scenes/UiKit.h"
#include "core/items/TransactionType.h"
#include "core/widgets/StoreButton.h"
#include "core/widgets/UIRankStars.h"
#include "core/widgets/UIStats.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "frontend/MenuManager.h"
#include "frontend/UITabManager.h"
#include "store/UIStore.h"
#include "ui/TweenAlpha.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"
#include "ui/UIWidget.h"

namespace {

// The store window, 1280 x 620: the tab bar along the top, the card list below it, and under
// the list the selected item (name, rank, 3D model or big icon, description, ammunition or
// amount) on the left, its statistics in the middle and its action buttons on the right.

// A detail button of the action-button holder; the menu's placeholder of the same name moves
// into the holder.
StoreButton &ActionButton(engine::GameObject &window, engine::GameObject &holder, const std::string &name,
                          const std::string &captionKey, TransactionType kind, float x, float y) {
  // The move has to come before StoreButtonOn, which searches only the holder. Otherwise it would
  // find nothing there and create a second button, leaving the placeholder behind in the window.
  if (engine::Transform *placeholder = window.transform().Find(name))
    placeholder->SetParent(&holder.transform(), false);
  StoreButton &button = StoreWidgets::StoreButtonOn(holder, name, captionKey, kind, x, y);
  // Set again because StoreButtonOn leaves a button it found where it was, and a moved placeholder
  // would keep the offset it had under the window.
  button.transform().SetLocalPosition({x, y, 0});
  return button;
}

// Replaces the 600 x 60 size that UiKit::Label gives each label, so that neighbouring texts keep
// to their own areas.
ui::UILabel &PlacedLabel(engine::GameObject &window, const std::string &name, float x, float y, int width,
                         int height) {
  ui::UILabel &label = UiKit::Label(window, name);
  label.SetDimensions(width, height);
  label.transform().SetLocalPosition({x, y, 0});
  return label;
}

// Nests the grid in a clipped scroll view and gives the store both, with the name of the card
// template. No cards are created here.
void BuildList(engine::GameObject &window, UIStore &store) {
  engine::GameObject &view = UiKit::Empty(window, "scrollView");
  view.transform().SetLocalPosition({0, 130, 0});
  ui::UIPanel &panel = view.AddComponent<ui::UIPanel>();
  panel.SetClipping(ui::UIPanel::Clipping::SoftClip);
  // The region is as high as one grid cell (210), so the list shows a single row and moves only
  // sideways.
  panel.SetBaseClipRegion({0, 0, 1200, 210});
  ui::UIScrollView &scroll = view.AddComponent<ui::UIScrollView>();
  scroll.movement = ui::UIScrollView::Movement::Horizontal;
  // The list fades in after every view change; the store replays it.
  ui::TweenAlpha &fade = view.AddComponent<ui::TweenAlpha>();
  fade.from = 0.0f;
  fade.to = 1.0f;
  fade.duration = 0.3f;
  // Disabled so that the fade does not run by itself as soon as the window is built.
  fade.SetEnabled(false);

  engine::GameObject &gridObject = UiKit::Empty(view, "grid");
  // The region is 1200 wide around 0, so its left edge is at -600. Half a 170 cell further in
  // gives -515, the centre of the first card.
  gridObject.transform().SetLocalPosition({-515, 0, 0});
  ui::UIGrid &grid = gridObject.AddComponent<ui::UIGrid>();
  grid.cellWidth = 170;
  grid.cellHeight = 210;
  grid.pivot = ui::UIWidget::Pivot::Left;
  store.centerChild = gridObject.AddComponent<ui::UICenterOnChild>();
  store.grid = gridObject;
  store.panel = panel;
  store.baseScrollItem = scroll;
  store.tweenGrid = fade;
  store.cardTemplate = StoreWidgets::StoreCardTemplate();
}

// Fills the left column, centred on x = -420, and the statistics beside it. Model, burst and big
// icon share the point (-420, -110), so a change to one position has to be made to all three.
void BuildDetails(engine::GameObject &window, UIStore &store) {
  store.lblWeapon = PlacedLabel(window, "lblWeapon", -420, 10, 420, 40);
  store.rank = StoreWidgets::RankStars(window, "rank", -590, -25);
  engine::GameObject &anchor = StoreWidgets::PreviewAnchor(window, "WeaponAnchor");
  anchor.transform().SetLocalPosition({-420, -110, 0});
  store.WeaponAnchor = anchor;
  if (engine::Transform *rotate = anchor.transform().Find("Rotate")) store.Rotate = rotate->gameObject();
  // A burst over the preview when a rank is gained.
  engine::GameObject &burst = UiKit::Empty(window, "UpgradeParticle");
  burst.transform().SetLocalPosition({-420, -110, 0});
  engine::ParticleSystem &particle = burst.AddComponent<engine::ParticleSystem>();
  // One burst of a second that neither repeats nor starts on its own; it stays silent until it is
  // played through store.UpgradeParticle.
  particle.main().duration = 1.0f;
  particle.main().loop = false;
  particle.main().playOnAwake = false;
  store.UpgradeParticle = particle;
  engine::GameObject &icon = StoreWidgets::Sprite(window, "weaponIconBig", "", 200, 170);
  icon.transform().SetLocalPosition({-420, -110, 0});
  // Hidden at first, since it would otherwise lie over the 3D preview at the same point.
  icon.SetActive(false);
  store.weaponIconBig = icon.GetComponent<ui::UISprite>();
  store.lblDesc = PlacedLabel(window, "lblDesc", -420, -185, 420, 40);
  engine::GameObject &amount = StoreWidgets::Sprite(window, "sprAmmo", "ammo_ui", 36, 36);
  // The icon spans -618 to -582 and the 300 wide label beside it starts at -570, which leaves a
  // gap of 12.
  amount.transform().SetLocalPosition({-600, -225, 0});
  store.sprAmmo = amount.GetComponent<ui::UISprite>();
  store.lblOwned = PlacedLabel(window, "lblOwned", -420, -225, 300, 30);
  store.stats = StoreWidgets::StatRows(window, "stats", -20, 10);
}

// Positions passed to ActionButton are relative to the holder at y = -100, not to the window. The
// gold button's -29, for example, ends up at -129 in the window. Moving the holder moves all six
// buttons together.
void BuildActionButtons(engine::GameObject &window, UIStore &store) {
  engine::GameObject &holder = UiKit::Empty(window, "buttons");
  holder.transform().SetLocalPosition({0, -100, 0});
  holder.AddComponent<ui::UIWidget>().SetDimensions(1280, 300);
  store.buttons = holder.GetComponent<ui::UIWidget>();
  // The gold button moves: below the cash button for weapons and customisation, above it for
  // pickups.
  store.btnBuyWithCash = ActionButton(window, holder, "btnBuyCash", "UI_BUY", TransactionType::BUY_WITH_CASH, 470, 23);
  store.btnBuyWithGold = ActionButton(window, holder, "btnBuyGold", "UI_BUY", TransactionType::BUY_WITH_GOLD, 470, -29);
  store.btnUpgrade =
      ActionButton(window, holder, "btnUpgrade", "UI_BTN_UPGRADE", TransactionType::UPGRADE, 470, -95);
  store.btnCompleteUpgrade = ActionButton(window, holder, "btnCompleteUpgrade", "UI_BTN_COMPLETE_UPGRADE",
                                          TransactionType::COMPLETE_UPGRADE_GOLD, 470, -150);
  // The name comes from StoreButton's own constant, so a placeholder in the window is reused only
  // if it carries exactly that name. This button and the next sit under the left column, away from
  // the other four.
  store.btnBuyAmmo = ActionButton(window, holder, std::string(StoreButton::BTN_BUY_AMMO), "UI_BTN_BUY_AMMO",
                                  TransactionType::BUY_AMMO, -560, -170);
  store.btnBuyInfinite = ActionButton(window, holder, "btnBuyInfinite", "UI_BTN_BUY_INFINITE",
                                      TransactionType::INFINITE_BUY, -300, -170);
}

}  // namespace

void BuildStorePanel(engine::GameObject &root, MenuManager &menu) {
  // Without a store window this whole block is skipped and menu.MainStore is not set here.
  if (engine::GameObject *window = menu.StoreWindow.Get()) {
    UIStore &store = window->AddComponent<UIStore>();
    menu.MainStore = store;
    // Opens from faint, never from nothing: the screen is there at once.
    ui::TweenAlpha &fadeIn = window->AddComponent<ui::TweenAlpha>();
    fadeIn.from = 0.2f;
    fadeIn.to = 1.0f;
    fadeIn.duration = 0.25f;
    store.parentTween = fadeIn;
    // The tab bar is optional: if the window has no such child, store.tabs is left as it was.
    if (engine::Transform *bar = window->transform().Find("tabsStore")) {
      bar->SetLocalPosition({0, 270, 0});
      store.tabs = bar->gameObject().GetComponent<UITabManager>();
    }
    BuildList(*window, store);
    BuildDetails(*window, store);
    BuildActionButtons(*window, store);
    // Stays a direct child of the window, outside the holder, and is not kept in a UIStore field.
    // A button already there keeps its own position; (0, -260) applies only to a new one.
    StoreWidgets::StoreButtonOn(*window, "btnEquip", "UI_BTN_EQUIP", TransactionType::EQUIP, 0, -260);
  }
  BuildEquipPanel(root, menu);
  BuildRewardPanels(root, menu);
}
