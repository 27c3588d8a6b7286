#include "content/scenes/StorePanel.h"

#include "content/scenes/UiKit.h"
#include "core/items/TransactionType.h"
#include "core/text/LocMan.h"
#include "core/widgets/StoreButton.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "frontend/MenuManager.h"
#include "engine/Resources.h"
#include "frontend/UITabManager.h"
#include "store/AdsManager.h"
#include "store/UIAchievementItem.h"
#include "store/UIAchievementsPanel.h"
#include "store/UIStore.h"
#include "store/UIVIPUpdate.h"
#include "ui/UIGrid.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"
#include "ui/UILabel.h"

#include <mutex>
#include <string>

namespace {

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, const std::string& captionKey) {
  if (engine::Transform* found = parent.transform().Find(name)) return found->gameObject();
  return UiKit::Button(parent, name, LocMan::Get(captionKey));
}

StoreButton& StoreButtonOn(engine::GameObject& parent, const std::string& name, const std::string& captionKey,
                           TransactionType kind, float x, float y) {
  engine::GameObject& object = Child(parent, name, captionKey);
  if (!parent.transform().Find(name)) object.transform().SetLocalPosition({x, y, 0});
  StoreButton& button = object.GetComponent<StoreButton>() ? *object.GetComponent<StoreButton>()
                                                            : object.AddComponent<StoreButton>();
  button.ButtonType = kind;
  button.LblPrice = UiKit::Label(object, "lblPrice");
  button.lblBuy = UiKit::Label(object, "lblBuy");
  button.LblAmount = UiKit::Label(object, "lblAmount");
  engine::GameObject& lock = UiKit::Empty(object, "cashLocked", false);
  button.cashLockedObject = lock;
  button.LblReqLvl = UiKit::Label(lock, "lblReqLvl");
  engine::GameObject& timer = UiKit::Empty(object, "upgradeTimer", false);
  button.uprgadeTimerObj = timer;
  button.LblUpgradeTimer = UiKit::Label(timer, "lblUpgradeTimer");
  button.LblTimeBeforeUpgrade = UiKit::Label(object, "lblTimeBefore");
  return button;
}

constexpr const char* kAchievementCard = "AchievementCard";

engine::GameObject& Sprite(engine::GameObject& parent, const std::string& name, const std::string& sprite, int width,
                           int height) {
  engine::GameObject& object = UiKit::Empty(parent, name);
  ui::UISprite& widget = object.AddComponent<ui::UISprite>();
  widget.SetSpriteName(sprite);
  widget.SetDimensions(width, height);
  return object;
}

void AchievementCardTemplate(engine::GameObject& card) {
  card.AddComponent<ui::UISprite>().SetDimensions(900, 110);
  UIAchievementItem& item = card.AddComponent<UIAchievementItem>();
  item.sprAchievIcon = Sprite(card, "sprAchievIcon", "", 80, 80).GetComponent<ui::UISprite>();
  item.lblAchievTitle = UiKit::Label(card, "lblAchievTitle");
  item.lblDescription = UiKit::Label(card, "lblDescription");
  item.sprProgress = Sprite(card, "sprProgress", "xp_bar", 300, 16).GetComponent<ui::UISprite>();
  engine::GameObject& cash = Sprite(card, "sprRewardCash", "cash", 32, 32);
  item.sprRewardCash = cash;
  item.lblRewardCash = UiKit::Label(cash, "lblRewardCash");
  engine::GameObject& gold = Sprite(card, "sprRewardGold", "gold", 32, 32);
  item.sprRewardGold = gold;
  item.lblRewardGold = UiKit::Label(gold, "lblRewardGold");
  engine::GameObject& claim =
      UiKit::Button(card, "btnClaimReward", LocMan::Get("UI_CLAIM_REWARD"), [ref = engine::Ref<UIAchievementItem>(item)] {
        if (UIAchievementItem* card = ref.Get()) card->CollectReward();
      });
  item.btnClaimReward = claim;
  if (engine::Transform* caption = claim.transform().Find("Label")) item.lblBtnClaimReward = caption->gameObject().GetComponent<ui::UILabel>();
  claim.SetActive(false);
  engine::GameObject& done = UiKit::Label(card, "lblCompleted", LocMan::Get("UI_COMPLETED")).gameObject();
  done.SetActive(false);
  item.lblCompleted = done;
  engine::GameObject& stars = UiKit::Empty(card, "stars");
  item.sprStar = Sprite(stars, "sprStar", "star", 32, 32).GetComponent<ui::UISprite>();
}

void AchievementPanel(engine::GameObject* window, bool challenges) {
  if (!window) return;
  static std::once_flag once;
  std::call_once(once, [] { engine::Resources::RegisterTemplate(kAchievementCard, AchievementCardTemplate); });
  engine::GameObject& view = UiKit::Empty(*window, "scrollView");
  view.AddComponent<ui::UIPanel>();
  view.AddComponent<ui::UIScrollView>();
  engine::GameObject& gridObject = UiKit::Empty(view, "grid");
  gridObject.AddComponent<ui::UIGrid>().cellHeight = 120;
  engine::GameObject* card = ui::UITools::AddChild(gridObject, kAchievementCard);
  UIAchievementsPanel& panel = window->AddComponent<UIAchievementsPanel>();
  panel.IsChallengePanel = challenges;
  if (card) {
    card->SetName("baseItem");
    card->SetActive(false);
    panel.baseItem = *card;
  }
  if (!challenges) {
    panel.lblCompleted = UiKit::Label(*window, "lblCompleted");
    if (engine::Transform* bar = window->transform().Find("tabsAchievements"))
      panel.tabs = bar->gameObject().GetComponent<UITabManager>();
  }
}

}  // namespace

void BuildStorePanel(engine::GameObject& root, MenuManager& menu) {
  if (engine::GameObject* window = menu.StoreWindow.Get()) {
    engine::GameObject& grid = UiKit::Empty(*window, "grid");
    grid.AddComponent<ui::UIGrid>().cellWidth = 170;
    UIStore& store = window->AddComponent<UIStore>();
    store.grid = grid;
    menu.MainStore = store;
    store.btnBuyWithCash = StoreButtonOn(*window, "btnBuyCash", "UI_BUY", TransactionType::BUY_WITH_CASH, 300, -200);
    store.btnBuyWithGold = StoreButtonOn(*window, "btnBuyGold", "UI_BUY", TransactionType::BUY_WITH_GOLD, 300, -260);
    StoreButtonOn(*window, "btnEquip", "UI_BTN_EQUIP", TransactionType::EQUIP, 0, -260);
    store.btnBuyAmmo = StoreButtonOn(*window, std::string(StoreButton::BTN_BUY_AMMO), "UI_BTN_BUY_AMMO",
                                     TransactionType::BUY_AMMO, -300, -260);
    store.btnBuyInfinite =
        StoreButtonOn(*window, "btnBuyInfinite", "UI_BTN_BUY_INFINITE", TransactionType::INFINITE_BUY, -300, -200);
    store.btnUpgrade = StoreButtonOn(*window, "btnUpgrade", "UI_BTN_UPGRADE", TransactionType::UPGRADE, 0, -200);
    store.btnCompleteUpgrade = StoreButtonOn(*window, "btnCompleteUpgrade", "UI_BTN_COMPLETE_UPGRADE",
                                             TransactionType::COMPLETE_UPGRADE_GOLD, 0, -140);
    store.lblWeapon = UiKit::Label(*window, "lblWeapon");
    store.lblDesc = UiKit::Label(*window, "lblDesc");
    store.lblOwned = UiKit::Label(*window, "lblOwned");
  }
  if (engine::GameObject* window = menu.CharacterWindow.Get()) {
    UIStore& equip = window->AddComponent<UIStore>();
    equip.IsEquipPanel = true;
    menu.EquipCharacter = equip;
    const engine::Ref<UIStore> ref(equip);
    equip.lblCharacterName = UiKit::Label(*window, "lblCharacterName");
    engine::GameObject& locked = UiKit::Empty(*window, "lockedCharacter", false);
    equip.lockedCharacterObj = locked;
    equip.lblCharUnlockPrice = UiKit::Label(locked, "lblCharUnlockPrice");
    UiKit::Button(locked, "btnUnlockCharacter", LocMan::Get("UI_CONFIRM_UNLOCK"), [ref] {
      if (UIStore* store = ref.Get()) store->UnlockCharacter();
    });
    UiKit::Button(*window, "btnNextCharacter", ">", [ref] {
      if (UIStore* store = ref.Get()) store->NextCharacter();
    });
    UiKit::Button(*window, "btnPreviousCharacter", "<", [ref] {
      if (UIStore* store = ref.Get()) store->PreviousCharacter();
    });
  }

  AchievementPanel(menu.AchievementWindow.Get(), false);
  AchievementPanel(menu.DailyChallengeWindow.Get(), true);

  UiKit::Empty(root, "AdsManager").AddComponent<AdsManager>();
  engine::GameObject& vipObject = UiKit::Empty(root, "VIPUpdate");
  UIVIPUpdate& vip = vipObject.AddComponent<UIVIPUpdate>();
  ui::UILabel& expiration = UiKit::Label(root, "lblVipExpiration");
  expiration.gameObject().SetActive(false);
  vip.lblExpiration = expiration;
  if (engine::Transform* buy = root.transform().Find("btnBuyVip")) vip.btnBuyVip = buy->gameObject();
}
