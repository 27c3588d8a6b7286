#include "content/scenes/StorePanel.h"

#include <string>

#include "content/scenes/EquipPanel.h"
#include "content/scenes/RewardPanels.h"
#include "content/scenes/StoreWidgets.h"
#include "content/scenes/UiKit.h"
#include "core/items/TransactionType.h"
#include "core/widgets/StoreButton.h"
#include "engine/GameObject.h"
#include "frontend/MenuManager.h"
#include "store/UIStore.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"

void BuildStorePanel(engine::GameObject &root, MenuManager &menu) {
  if (engine::GameObject *window = menu.StoreWindow.Get()) {
    engine::GameObject &grid = UiKit::Empty(*window, "grid");
    grid.AddComponent<ui::UIGrid>().cellWidth = 170;
    UIStore &store = window->AddComponent<UIStore>();
    store.grid = grid;
    menu.MainStore = store;
    store.btnBuyWithCash =
        StoreWidgets::StoreButtonOn(*window, "btnBuyCash", "UI_BUY", TransactionType::BUY_WITH_CASH, 300, -200);
    store.btnBuyWithGold =
        StoreWidgets::StoreButtonOn(*window, "btnBuyGold", "UI_BUY", TransactionType::BUY_WITH_GOLD, 300, -260);
    StoreWidgets::StoreButtonOn(*window, "btnEquip", "UI_BTN_EQUIP", TransactionType::EQUIP, 0, -260);
    store.btnBuyAmmo = StoreWidgets::StoreButtonOn(*window, std::string(StoreButton::BTN_BUY_AMMO), "UI_BTN_BUY_AMMO",
                                                   TransactionType::BUY_AMMO, -300, -260);
    store.btnBuyInfinite = StoreWidgets::StoreButtonOn(*window, "btnBuyInfinite", "UI_BTN_BUY_INFINITE",
                                                       TransactionType::INFINITE_BUY, -300, -200);
    store.btnUpgrade =
        StoreWidgets::StoreButtonOn(*window, "btnUpgrade", "UI_BTN_UPGRADE", TransactionType::UPGRADE, 0, -200);
    store.btnCompleteUpgrade = StoreWidgets::StoreButtonOn(*window, "btnCompleteUpgrade", "UI_BTN_COMPLETE_UPGRADE",
                                                           TransactionType::COMPLETE_UPGRADE_GOLD, 0, -140);
    store.lblWeapon = UiKit::Label(*window, "lblWeapon");
    store.lblDesc = UiKit::Label(*window, "lblDesc");
    store.lblOwned = UiKit::Label(*window, "lblOwned");
  }
  BuildEquipPanel(root, menu);
  BuildRewardPanels(root, menu);
}
