/*
 * Builds the menu's achievement and daily-challenge lists, the rewarded-video button and the VIP
 * time display. Both lists come from one builder that works on windows the menu already holds; the
 * challenge list differs in having no tabs and no completed label. A list keeps one hidden card,
 * made from a template registered by name, as its base item. The menu's windows, its free-gold
 * button and btnBuyVip are looked up once during the build, so they have to exist before it runs.
 */
#include "content/scenes/RewardPanels.h"

#include <mutex>
#include <string>

#include "content/scenes/StoreWidgets.h"
#include "content/scenes/UiKit.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "frontend/MenuManager.h"
#include "frontend/UITab.h"
#include "frontend/UITabManager.h"
#include "store/AdsManager.h"
#include "store/UIAdButton.h"
#include "store/UIAchievementItem.h"
#include "store/UIAchievementsPanel.h"
#include "store/UIVIPUpdate.h"
#include "ui/TweenAlpha.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"

namespace {

constexpr const char *kAchievementCard = "AchievementCard";

// Turns an empty object into one achievement card and points the item's fields at its parts. Each
// reward label is a child of its icon, so hiding the icon hides the amount with it.
void AchievementCardTemplate(engine::GameObject &card) {
  card.AddComponent<ui::UISprite>().SetDimensions(900, 110);
  UIAchievementItem &item = card.AddComponent<UIAchievementItem>();
  item.sprAchievIcon = StoreWidgets::Sprite(card, "sprAchievIcon", "", 80, 80).GetComponent<ui::UISprite>();
  item.lblAchievTitle = UiKit::Label(card, "lblAchievTitle");
  item.lblDescription = UiKit::Label(card, "lblDescription");
  item.sprProgress = StoreWidgets::Sprite(card, "sprProgress", "xp_bar", 300, 16).GetComponent<ui::UISprite>();
  engine::GameObject &cash = StoreWidgets::Sprite(card, "sprRewardCash", "cash", 32, 32);
  item.sprRewardCash = cash;
  item.lblRewardCash = UiKit::Label(cash, "lblRewardCash");
  engine::GameObject &gold = StoreWidgets::Sprite(card, "sprRewardGold", "gold", 32, 32);
  item.sprRewardGold = gold;
  item.lblRewardGold = UiKit::Label(gold, "lblRewardGold");
  // The click holds a Ref to the item and tests it first, so a click after the item is gone does
  // nothing.
  engine::GameObject &claim = UiKit::Button(card, "btnClaimReward", LocMan::Get("UI_CLAIM_REWARD"),
                                            [ref = engine::Ref<UIAchievementItem>(item)] {
                                              if (UIAchievementItem *card = ref.Get()) card->CollectReward();
                                            });
  item.btnClaimReward = claim;
  if (engine::Transform *caption = claim.transform().Find("Label"))
    item.lblBtnClaimReward = caption->gameObject().GetComponent<ui::UILabel>();
  claim.SetActive(false);
  engine::GameObject &done = UiKit::Label(card, "lblCompleted", LocMan::Get("UI_COMPLETED")).gameObject();
  done.SetActive(false);
  item.lblCompleted = done;
  engine::GameObject &stars = UiKit::Empty(card, "stars");
  item.sprStar = StoreWidgets::Sprite(stars, "sprStar", "star", 32, 32).GetComponent<ui::UISprite>();
}

// The solo and multiplayer tabs above the achievements list.
void AchievementTabs(engine::GameObject &window) {
  engine::GameObject &bar = UiKit::Empty(window, "tabsAchievements");
  bar.transform().SetLocalPosition({0, 250, 0});
  bar.AddComponent<UITabManager>();
  // Two tabs 160 apart, starting at -80, land at -80 and 80, centred on the bar; a third tab would
  // need a new start value.
  float x = -80;
  for (const char *name : {"btnTabSingleAchivs", "btnTabMultiAchivs"}) {
    engine::GameObject &tab = UiKit::Button(bar, name, "");
    tab.transform().SetLocalPosition({x, 0, 0});
    StoreWidgets::Sprite(tab, "Background", "tab_bg", 150, 50);
    UiKit::Label(tab, "lblTab",
                 LocMan::Get(std::string(name) == "btnTabSingleAchivs" ? "UI_TAB_SINGLEACHIVS" : "UI_TAB_MULTIACHIVS"));
    tab.AddComponent<UITab>();
    x += 160;
  }
}

void AchievementPanel(engine::GameObject *window, bool challenges) {
  // A menu without this window simply gets no such panel; the other one is still built.
  if (!window) return;
  static std::once_flag once;
  // Both windows, and any later menu build, share one registration. It has to come before the
  // AddChild below, which asks for the card by name.
  std::call_once(once, [] { engine::Resources::RegisterTemplate(kAchievementCard, AchievementCardTemplate); });
  if (!challenges) AchievementTabs(*window);
  engine::GameObject &view = UiKit::Empty(*window, "scrollView");
  view.AddComponent<ui::UIPanel>();
  // The list fades in each time the panel opens.
  ui::TweenAlpha &fade = view.AddComponent<ui::TweenAlpha>();
  fade.from = 0;
  fade.to = 1;
  fade.duration = 0.3f;
  // The tween starts switched off, so the fade waits until something enables it.
  fade.SetEnabled(false);
  view.AddComponent<ui::UIScrollView>();
  engine::GameObject &gridObject = UiKit::Empty(view, "grid");
  gridObject.AddComponent<ui::UIGrid>().cellHeight = 120;
  engine::GameObject *card = ui::UITools::AddChild(gridObject, kAchievementCard);
  UIAchievementsPanel &panel = window->AddComponent<UIAchievementsPanel>();
  panel.IsChallengePanel = challenges;
  // The card is only a base item, so it is hidden; if none could be made, baseItem is left unset.
  if (card) {
    card->SetName("baseItem");
    card->SetActive(false);
    panel.baseItem = *card;
  }
  if (!challenges) {
    panel.lblCompleted = UiKit::Label(*window, "lblCompleted");
    // AchievementTabs made this bar earlier in the function, so that call must stay ahead of the
    // lookup.
    if (engine::Transform *bar = window->transform().Find("tabsAchievements"))
      panel.tabs = bar->gameObject().GetComponent<UITabManager>();
  }
}

}  // namespace

void BuildRewardPanels(engine::GameObject &root, MenuManager &menu) {
  AchievementPanel(menu.AchievementWindow.Get(), false);
  AchievementPanel(menu.DailyChallengeWindow.Get(), true);

  UiKit::Empty(root, "AdsManager").AddComponent<AdsManager>();
  // The rewarded-video button, captioned with the gold a video pays; it sits below the free-gold
  // button and hides with it while a panel is open.
  engine::GameObject *freeGold = menu.freeGoldButton.Get();
  engine::GameObject &video =
      UiKit::Button(freeGold ? *freeGold : root, std::string(UIAdButton::BTN_REWARDED_VIDEO), "");
  // Under the free-gold button the position is relative to that button, 70 units down; without
  // one, the button hangs on the root at 300, 250.
  video.transform().SetLocalPosition(freeGold ? engine::Vector3{0, -70, 0} : engine::Vector3{300, 250, 0});
  // The caption is renamed to LBL_TITLE and the glow is added before UIAdButton, so both are in
  // place when that component goes on.
  if (engine::Transform *caption = video.transform().Find("Label"))
    caption->gameObject().SetName(std::string(UIAdButton::LBL_TITLE));
  engine::GameObject &glow = UiKit::Empty(video, "glow", false);
  engine::ParticleSystem &particle = glow.AddComponent<engine::ParticleSystem>();
  particle.main().loop = true;
  particle.main().playOnAwake = false;
  video.AddComponent<UIAdButton>();
  engine::GameObject &vipObject = UiKit::Empty(root, "VIPUpdate");
  UIVIPUpdate &vip = vipObject.AddComponent<UIVIPUpdate>();
  ui::UILabel &expiration = UiKit::Label(root, "lblVipExpiration");
  expiration.gameObject().SetActive(false);
  vip.lblExpiration = expiration;
  // If the root has no btnBuyVip by now, the VIP display is left without a buy button.
  if (engine::Transform *buy = root.transform().Find("btnBuyVip")) vip.btnBuyVip = buy->gameObject();
}
