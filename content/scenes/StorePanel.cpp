#include "content/scenes/StorePanel.h"

#include "content/scenes/UiKit.h"
#include "core/items/TransactionType.h"
#include "core/text/LocMan.h"
#include "core/widgets/StoreButton.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "frontend/MenuManager.h"
#include "store/AdsManager.h"
#include "store/UIStore.h"
#include "store/UIVIPUpdate.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"

#include <string>

namespace {

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, const std::string& captionKey) {
  if (engine::Transform* found = parent.transform().Find(name)) return found->gameObject();
  return UiKit::Button(parent, name, LocMan::Get(captionKey));
}

void StoreButtonOn(engine::GameObject& parent, const std::string& name, const std::string& captionKey,
                   TransactionType kind, float x, float y) {
  engine::GameObject& object = Child(parent, name, captionKey);
  if (!parent.transform().Find(name)) object.transform().SetLocalPosition({x, y, 0});
  StoreButton& button = object.GetComponent<StoreButton>() ? *object.GetComponent<StoreButton>()
                                                            : object.AddComponent<StoreButton>();
  button.ButtonType = kind;
  button.LblPrice = UiKit::Label(object, "lblPrice");
}

}  // namespace

void BuildStorePanel(engine::GameObject& root, MenuManager& menu) {
  if (engine::GameObject* window = menu.StoreWindow.Get()) {
    engine::GameObject& grid = UiKit::Empty(*window, "grid");
    grid.AddComponent<ui::UIGrid>().cellWidth = 170;
    UIStore& store = window->AddComponent<UIStore>();
    store.grid = grid;
    menu.MainStore = store;
    StoreButtonOn(*window, "btnBuyCash", "UI_BUY", TransactionType::BUY_WITH_CASH, 300, -200);
    StoreButtonOn(*window, "btnBuyGold", "UI_BUY", TransactionType::BUY_WITH_GOLD, 300, -260);
    StoreButtonOn(*window, "btnEquip", "UI_BTN_EQUIP", TransactionType::EQUIP, 0, -260);
    StoreButtonOn(*window, std::string(StoreButton::BTN_BUY_AMMO), "UI_BTN_BUY_AMMO", TransactionType::BUY_AMMO, -300,
                  -260);
    StoreButtonOn(*window, "btnBuyInfinite", "UI_BTN_BUY_INFINITE", TransactionType::INFINITE_BUY, -300, -200);
    StoreButtonOn(*window, "btnUpgrade", "UI_BTN_UPGRADE", TransactionType::UPGRADE, 0, -200);
    StoreButtonOn(*window, "btnCompleteUpgrade", "UI_BTN_COMPLETE_UPGRADE", TransactionType::COMPLETE_UPGRADE_GOLD, 0,
                  -140);
  }
  if (engine::GameObject* window = menu.CharacterWindow.Get()) {
    UIStore& equip = window->AddComponent<UIStore>();
    equip.IsEquipPanel = true;
    menu.EquipCharacter = equip;
    UiKit::Button(*window, "btnUnlockCharacter", LocMan::Get("UI_CONFIRM_UNLOCK"), [ref = engine::Ref<UIStore>(equip)] {
      if (UIStore* store = ref.Get()) store->UnlockCharacter();
    });
  }

  UiKit::Empty(root, "AdsManager").AddComponent<AdsManager>();
  engine::GameObject& vipObject = UiKit::Empty(root, "VIPUpdate");
  UIVIPUpdate& vip = vipObject.AddComponent<UIVIPUpdate>();
  ui::UILabel& expiration = UiKit::Label(root, "lblVipExpiration");
  expiration.gameObject().SetActive(false);
  vip.lblExpiration = expiration;
  if (engine::Transform* buy = root.transform().Find("btnBuyVip")) vip.btnBuyVip = buy->gameObject();
}
