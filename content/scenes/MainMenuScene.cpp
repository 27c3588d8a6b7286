/*
 * Assembles the main menu in code: header, mission map, loading screen, footer, windows, popups
 * and tutorial, nearly all below one UiKit root. Small helpers create a widget and return its
 * object, so that calls can be nested, and the larger builders store the results in the fields of
 * MenuManager, PopupManager and other components. Data passes mostly through those fields, but
 * some parts are found again by object name, so the names and the build order matter. The reward
 * card template must be registered before the popups copy it, and the popups must exist before the
 * tutorial looks for its equip button.
 */
#include "backend/DeleteAccount.h"
#include "content/scenes/MissionMapPanel.h"
#include "content/scenes/MultiplayerLobby.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/SocialPanels.h"
#include "content/scenes/StorePanel.h"
#include "content/scenes/UiKit.h"
#include "core/items/HUDSlot.h"
#include "core/text/LocMan.h"
#include "core/widgets/UIDateCountdown.h"
#include "core/widgets/UIRank.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "frontend/DebugManager.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuOnClick.h"
#include "frontend/MenuServices.h"
#include "frontend/PopupButton.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupSlotItem.h"
#include "frontend/PopupWindow.h"
#include "frontend/UINotification.h"
#include "frontend/UINotificationRibbons.h"
#include "frontend/UITab.h"
#include "frontend/UITabManager.h"
#include "frontend/UILoadingPanel.h"
#include "frontend/UITutorialManager.h"
#include "frontend/UITutorialTap.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "ui/ScreenFader.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenPosition.h"
#include "ui/UIBoxCollider.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIProgressBar.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"
#include "ui/UITools.h"

#include <cctype>
#include <mutex>
#include <string>

namespace {

// The same key registers the template and later creates a card from it in RewardGrid, so both uses
// have to agree.
constexpr const char* kRewardCard = "RewardCard";

// Returns the object it was given, which lets a creation call be wrapped in place. The position is
// local, so it counts from the parent, and z is set to 0.
engine::GameObject& Positioned(engine::GameObject& object, float x, float y) {
  object.transform().SetLocalPosition({x, y, 0});
  return object;
}

// Hands back the object and not the UISprite, so that the result can be positioned, hidden or used
// as a parent. Callers that need the widget fetch it with GetComponent.
engine::GameObject& Sprite(engine::GameObject& parent, const std::string& name, const std::string& sprite, int width,
                           int height) {
  engine::GameObject& object = UiKit::Empty(parent, name);
  ui::UISprite& widget = object.AddComponent<ui::UISprite>();
  widget.SetSpriteName(sprite);
  widget.SetDimensions(width, height);
  return object;
}

// No callback is passed in. MenuOnClick takes the click, and among what is set here only name,
// caption and position tell one button from another, so renaming a button is more than a cosmetic
// change. The caption is looked up once, when the button is built.
engine::GameObject& MenuButton(engine::GameObject& parent, const std::string& name, const std::string& captionKey,
                               float x, float y) {
  engine::GameObject& button = UiKit::Button(parent, name, LocMan::Get(captionKey));
  button.AddComponent<MenuOnClick>();
  return Positioned(button, x, y);
}

// A count badge on a button: the ribbon object holds the background, the badge its count.
engine::Ref<UINotification> Badge(engine::GameObject& button) {
  // The badge hangs below the ribbon and the ribbon starts inactive, so background and count
  // appear and vanish together when the ribbon is switched.
  engine::GameObject& ribbon = Positioned(Sprite(button, "ribbon", "ribbon_red", 34, 34), 100, 24);
  engine::GameObject& badge = UiKit::Empty(ribbon, "notification");
  UINotification& notification = badge.AddComponent<UINotification>();
  notification.lblNotification = UiKit::Label(badge, "lblNotification");
  ribbon.SetActive(false);
  return notification;
}

// Fills an empty object with the parts of a reward card. The marks for time, equipped, new and
// locked start hidden. The lblNew and lblRequiredLVL labels are children of their mark, so
// switching the mark also switches its text. UIStoreItem is added last, when the named children
// already exist.
void RewardCardTemplate(engine::GameObject& card) {
  card.AddComponent<ui::UISprite>().SetDimensions(160, 200);
  UiKit::Label(card, "lblItemName");
  UiKit::Label(card, "lblAmount");
  Sprite(card, "icon", "", 97, 85);
  Sprite(card, "sprTime", "167", 32, 32).SetActive(false);
  Sprite(card, "sprEquipped", "check", 48, 48).SetActive(false);
  engine::GameObject& ribbon = Sprite(card, "sprRibbon", "ribbon", 120, 30);
  UiKit::Label(ribbon, "lblNew");
  ribbon.SetActive(false);
  engine::GameObject& lock = Sprite(card, "lock", "lock", 40, 40);
  UiKit::Label(lock, "lblRequiredLVL");
  lock.SetActive(false);
  card.AddComponent<UIStoreItem>();
}

void RegisterTemplates() {
  // The flag is static, so building the menu again in the same process doesn't register the
  // template a second time. If the registration throws, call_once leaves the flag unset and the
  // next build tries again.
  static std::once_flag once;
  std::call_once(once, [] { engine::Resources::RegisterTemplate(kRewardCard, RewardCardTemplate); });
}

// A window with a reward grid: a scroll view holding a grid whose first child is the card template.
void RewardGrid(PopupWindow& window) {
  engine::GameObject& view = UiKit::Empty(window.gameObject(), "scrollView");
  view.AddComponent<ui::UIPanel>();
  view.AddComponent<ui::UIScrollView>();
  window.centerOn = view.AddComponent<ui::UICenterOnChild>();
  engine::GameObject& gridObject = UiKit::Empty(view, "grid");
  ui::UIGrid& grid = gridObject.AddComponent<ui::UIGrid>();
  // A card is 160 wide, so a cell of 170 leaves a gap of 10 between neighbours.
  grid.cellWidth = 170;
  window.scrollView = view;
  // Needs RegisterTemplates to have run, since the card is created by its template key. When no
  // card comes back, the window keeps its scroll view and grid, but baseItem stays unset.
  engine::GameObject* card = ui::UITools::AddChild(gridObject, kRewardCard);
  if (card) {
    card->SetName("baseItem");
    // The card is a pattern to copy and not a reward, so it is hidden and stays in the grid as an
    // inactive child.
    card->SetActive(false);
    window.baseItem = *card;
  }
}

// Adds the background sprite and an alpha tween to the basic window from UiKit. Windows of this
// scene are built through here so that they share the size of 700 by 460.
PopupWindow& Window(engine::GameObject& parent, const std::string& name, bool withNegative) {
  PopupWindow& window = UiKit::Window(parent, name, withNegative);
  window.gameObject().AddComponent<ui::UISprite>().SetDimensions(700, 460);
  window.gameObject().AddComponent<ui::TweenAlpha>();
  return window;
}

// Gives a window its price and time widgets and stores them in its fields. Only the confirm,
// unlock and exit windows are passed through here; in the others these four fields are left
// untouched.
void PriceLines(PopupWindow& window) {
  engine::GameObject& object = window.gameObject();
  window.lblPrice = UiKit::Label(object, "lblPrice");
  window.sprCoin = Sprite(object, "sprCoin", "cash", 40, 40).GetComponent<ui::UISprite>();
  window.lblTime = UiKit::Label(object, "lblTime");
  window.sprTime = Sprite(object, "sprTime", "167", 32, 32).GetComponent<ui::UISprite>();
}

// One quick-bar cell of the equip window.
void SlotCell(engine::GameObject& parent, const std::string& name, HUDSlot slot) {
  engine::GameObject& cell = UiKit::Empty(parent, name);
  PopupSlotItem& item = cell.AddComponent<PopupSlotItem>();
  // The slot type is what sets the cells apart in behaviour, because the button below gets the
  // same EQUIP_SLOT type in each of them.
  item.SlotType = slot;
  Sprite(cell, "Background 1", "slot_bg", 120, 120);
  Sprite(cell, "LockedSlot", "lock", 60, 60).SetActive(false);
  engine::GameObject& equip = UiKit::Empty(cell, "EquipItem");
  Sprite(equip, "sprIcon", "", 97, 85);
  UiKit::Label(equip, "lblItemName");
  engine::GameObject& highlight = Sprite(cell, "sprHighlight", "highlight", 130, 130);
  highlight.SetActive(false);
  // The item keeps a reference to the highlight, so it can be switched on without a search by
  // name.
  item.sprHighlight = highlight;
  UiKit::Button(cell, "btnSlot", "").AddComponent<PopupButton>().BtnType = PopupButtonType::EQUIP_SLOT;
}

// Builds a row of tab buttons whose labels come from their names. Each name must start with a
// prefix of six characters such as btnTab, because the first six are skipped without a check; a
// shorter name would make the pointer run past its end.
void Tabs(engine::GameObject& parent, const std::string& name, std::initializer_list<const char*> tabs) {
  engine::GameObject& bar = UiKit::Empty(parent, name);
  bar.AddComponent<UITabManager>();
  // Tabs are placed from left to right at -300, -140, 20, 180 and 340 for the five of the store.
  // With a background 150 wide, the step of 160 leaves a gap of 10.
  float x = -300;
  for (const char* tab : tabs) {
    engine::GameObject& object = Positioned(UiKit::Button(bar, tab, ""), x, 0);
    Sprite(object, "Background", "tab_bg", 150, 50);
    // For btnTabWeapons, tab + 6 points at Weapons, giving UI_TAB_Weapons, which the loop below
    // turns into UI_TAB_WEAPONS. In the same way btnTabRegionEU becomes UI_TAB_REGIONEU. A new tab
    // needs a text under the key formed like this.
    std::string key = std::string("UI_TAB_") + (tab + 6);
    // The cast to unsigned char is required because toupper has undefined behaviour for negative
    // values other than EOF, and plain char may be signed.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    UiKit::Label(object, "lblTab", LocMan::Get(key));
    object.AddComponent<UITab>();
    x += 160;
  }
}

// Creates the PopupManager and every window it refers to. The windows are children of its object,
// while the button that opens the account deletion sits directly on root. BuildTutorial later
// finds this manager by searching below root.
void BuildPopups(engine::GameObject& root) {
  engine::GameObject& popupObject = UiKit::Empty(root, "PopupManager");
  PopupManager& popups = popupObject.AddComponent<PopupManager>();
  popups.PopupNotice = Window(popupObject, "PopupNotice", false);
  popups.ConnectionNotice = Window(popupObject, "ConnectionNotice", true);

  PopupWindow& confirm = Window(popupObject, "PopupConfirm", true);
  PriceLines(confirm);
  popups.PopupConfirm = confirm;
  PopupWindow& unlock = Window(popupObject, "PopupUnlockSlot", true);
  PriceLines(unlock);
  popups.PopupUnlockSlot = unlock;
  PopupWindow& exit = Window(popupObject, "PopupExit", true);
  PriceLines(exit);
  popups.PopupExit = exit;

  PopupWindow& level = Window(popupObject, "PopupLevlReached", false);
  level.UIParticleEffect = UiKit::Empty(level.gameObject(), "UIParticleEffect");
  RewardGrid(level);
  popups.PopupLevlReached = level;

  PopupWindow& daily = Window(popupObject, "PopupDailyReward", false);
  // The countdown is a component on the label's own object, and lblNextReward refers to the
  // countdown, not to the label.
  UIDateCountdown& nextReward =
      UiKit::Label(daily.gameObject(), "lblNextReward").gameObject().AddComponent<UIDateCountdown>();
  daily.lblNextReward = nextReward;
  RewardGrid(daily);
  // Has to follow RewardGrid(daily), which is the call that sets scrollView. Placed earlier, it
  // would copy a reference that is still unset.
  nextReward.scroll = daily.scrollView;
  engine::GameObject* claim = daily.gameObject().transform().Find("btnPositive") ?
                                  &daily.gameObject().transform().Find("btnPositive")->gameObject() : nullptr;
  // The positive button of this window claims the reward, so its type is replaced. A missing
  // btnPositive is tolerated, but a button that exists must already carry a PopupButton, because
  // the result of GetComponent is used directly.
  if (claim) claim->GetComponent<PopupButton>()->BtnType = PopupButtonType::CLAIM_REWARD;
  engine::GameObject& twice = UiKit::Button(daily.gameObject(), "btnTwoX", LocMan::Get("UI_CLAIM_REWARDS_2X"));
  // This button was created by hand, so it gets its own PopupButton here, whereas btnPositive
  // above only has its type changed.
  twice.AddComponent<PopupButton>().BtnType = PopupButtonType::TWOX_REWARD;
  popups.PopupDailyReward = daily;

  PopupWindow& received = Window(popupObject, "PopupRewardConfirmation", false);
  RewardGrid(received);
  popups.PopupRewardConfirmation = received;

  PopupWindow& equip = Window(popupObject, "PopupEquip", false);
  // Weapons and items each get a container of their own, stored in WeaponsWindow and ItemWindow,
  // so that either set of cells can be shown without the other.
  engine::GameObject& weapons = UiKit::Empty(equip.gameObject(), "WeaponsWindow");
  engine::GameObject& weaponCells = UiKit::Empty(weapons, "cntEquipItem 1");
  SlotCell(weaponCells, "slotWeapon1", HUDSlot::WEAPON_FIRST);
  SlotCell(weaponCells, "slotWeapon2", HUDSlot::WEAPON_SECOND);
  SlotCell(weaponCells, "slotMelee", HUDSlot::MELEE_FIRST);
  engine::GameObject& items = UiKit::Empty(equip.gameObject(), "ItemWindow");
  engine::GameObject& itemCells = UiKit::Empty(items, "cntEquipItem 2");
  SlotCell(itemCells, "slotItem1", HUDSlot::ITEM_PRIMARY);
  SlotCell(itemCells, "slotItem2", HUDSlot::ITEM_SECONDARY);
  equip.WeaponsWindow = weapons;
  equip.ItemWindow = items;
  // BuildTutorial looks for this button under exactly this name, as a direct child of the equip
  // window. Renaming or moving it would leave the tutorial without its target.
  engine::GameObject& equipConfirm = UiKit::Button(equip.gameObject(), "btnEquipPositive", LocMan::Get("UI_OK"));
  equipConfirm.AddComponent<PopupButton>().BtnType = PopupButtonType::OK;
  popups.PopupEquip = equip;

  popups.PopupHint = Window(popupObject, "PopupHint", false);
  PopupWindow& region = Window(popupObject, "PopupRegion", false);
  Tabs(region.gameObject(), "tabsRegion", {"btnTabRegionEU", "btnTabRegionUS", "btnTabRegionAsia"});
  popups.PopupRegion = region;

  // The account deletion is a plain object with an input and two buttons, not a PopupWindow, so it
  // brings its own callbacks instead of PopupButton types.
  engine::GameObject& deletion = UiKit::Empty(popupObject, "DeleteAccount");
  DeleteAccount& deleteAccount = deletion.AddComponent<DeleteAccount>();
  deleteAccount.answer = UiKit::Input(deletion, "answer");
  // The callbacks here capture a Ref by value, since deleteAccount and popups are local references
  // whose names end with this function. If the component is gone, the click does nothing.
  UiKit::Button(deletion, "btnDeleteConfirm", "DELETE", [ref = engine::Ref<DeleteAccount>(deleteAccount)] {
    if (DeleteAccount* d = ref.Get()) d->ProceedDeleteAccount();
  });
  UiKit::Button(deletion, "btnDeleteCancel", "CANCEL", [ref = engine::Ref<PopupManager>(popups)] {
    if (PopupManager* p = ref.Get()) p->HideDeleteAccount();
  });
  deletion.SetActive(false);
  popups.DeleteAccount = deletion;
  UiKit::Button(root, "btnDeleteAccount", "DELETE ACCOUNT", [ref = engine::Ref<PopupManager>(popups)] {
    if (PopupManager* p = ref.Get()) p->ShowDeleteAccount();
  });
}

// Makes a window of 1280 by 620 that starts hidden. A null closeName means that no close button is
// added, as for the multiplayer lobby; otherwise the name goes to MenuButton, so MenuOnClick
// handles closing.
engine::GameObject& Panel(engine::GameObject& root, const std::string& name, const char* closeName) {
  engine::GameObject& panel = UiKit::Empty(root, name);
  panel.AddComponent<ui::UISprite>().SetDimensions(1280, 620);
  if (closeName) MenuButton(panel, closeName, "UI_CLOSE", 560, 280);
  panel.SetActive(false);
  return panel;
}

// The full-screen loading screen: the map's picture, the bar with its percent, the status line
// and the back button of the matchmaking wait; hidden until a scene change shows it.
void BuildLoadingPanel(engine::GameObject& root) {
  engine::GameObject& object = UiKit::Empty(root, "LoadingPanel");
  UILoadingPanel& panel = object.AddComponent<UILoadingPanel>();
  // Only this container is switched off at the end. The outer object with the UILoadingPanel
  // component stays active, so the component can go on working while the screen is hidden.
  engine::GameObject& container = UiKit::Empty(object, "container");
  container.AddComponent<ui::UIPanel>();
  ui::TweenAlpha& fade = container.AddComponent<ui::TweenAlpha>();
  fade.from = 0;
  fade.to = 1;
  fade.duration = 0.3f;
  // The tween is prepared but disabled, so the fade from 0 to 1 over 0.3 seconds doesn't run until
  // something enables it.
  fade.SetEnabled(false);
  panel.fadeIn = fade;
  panel.container = container;
  // At 4000 by 4000 the blocker reaches far beyond the picture of 1280 by 720, so touches beside
  // the picture are caught too.
  engine::GameObject& blocker = Sprite(container, "collisionBlocker", "black", 4000, 4000);
  blocker.AddComponent<ui::UIBoxCollider>().size = {4000, 4000, 0};
  panel.collisionBlocker = blocker;
  ui::UITexture& picture = engine::GameObject::Create("texMissionImage", &container.transform()).AddComponent<ui::UITexture>();
  picture.SetDimensions(1280, 720);
  panel.texMissionImage = picture;
  engine::GameObject& bar = Positioned(UiKit::Empty(container, "prgLoading"), 0, -280);
  panel.prgLoading = bar.AddComponent<ui::UIProgressBar>();
  panel.lblPercent = UiKit::Label(bar, "lblPercent");
  panel.lblStatus = Positioned(UiKit::Label(container, "lblStatus").gameObject(), 0, -230).GetComponent<ui::UILabel>();
  engine::GameObject& back = Positioned(UiKit::Button(container, "btnBack", "BACK"), -560, 320);
  // Hidden separately from the container, so showing the loading screen doesn't bring up the back
  // button by itself.
  back.SetActive(false);
  panel.btnBack = back;
  container.SetActive(false);
}

// Builds the dim background, the arrow and the message of the tutorial and gives it the buttons it
// refers to. The mission and fight buttons come in as arguments, while the equip button is
// searched for below root, so BuildPopups has to run first.
void BuildTutorial(engine::GameObject& root, engine::GameObject& missionButton, engine::GameObject& fight) {
  engine::GameObject& object = UiKit::Empty(root, "Tutorial");
  UITutorialManager& tutorial = object.AddComponent<UITutorialManager>();
  // The dim background covers and blocks the screen below the tutorial's layer.
  engine::GameObject& dim = Sprite(object, "TutorialDim", "black", 4000, 4000);
  // An alpha of 0.6 keeps the screen behind visible. The blocking is done by the collider two
  // lines below, not by the sprite.
  dim.GetComponent<ui::UISprite>()->SetAlpha(0.6f);
  dim.GetComponent<ui::UISprite>()->SetDepth(250);
  dim.AddComponent<ui::UIBoxCollider>().size = {4000, 4000, 0};
  dim.SetActive(false);
  tutorial.background = dim;
  engine::GameObject& layer = UiKit::Empty(object, "TutorialLayer");
  tutorial.container = layer;
  // The arrow belongs to the layer stored as container, but the message hangs directly on the
  // outer object, so hiding the layer leaves the message alone.
  engine::GameObject& arrow = Sprite(layer, "sprArrow", "arrow", 80, 60);
  tutorial.sprArrow = arrow.GetComponent<ui::UISprite>();
  ui::TweenPosition& bounce = arrow.AddComponent<ui::TweenPosition>();
  bounce.duration = 0.5f;
  tutorial.tweenArrow = bounce;
  arrow.SetActive(false);
  // The object takes its name from the constant of UITutorialManager, so the two can't drift apart
  // when the constant changes.
  engine::GameObject& message = Sprite(object, std::string(UITutorialManager::MSG_TAP), "panel", 900, 160);
  message.AddComponent<UITutorialTap>();
  tutorial.lblMessage = UiKit::Label(message, "lblMessage");
  // childPanel and objMessagePopup, set a few lines below, refer to this same object, and
  // tweenPanel is its alpha tween. Switching the object off through either field affects all
  // three.
  tutorial.childPanel = message;
  tutorial.tweenPanel = message.AddComponent<ui::TweenAlpha>();
  message.SetActive(false);
  tutorial.objMessagePopup = message;
  tutorial.btnMapMission = missionButton;
  tutorial.btnFight = fight;
  // Each step of the search is checked, so a missing manager, window or button leaves
  // btnEquipPositive unset and the build goes on.
  if (PopupManager* popups = root.GetComponentInChildren<PopupManager>(true))
    if (PopupWindow* equip = popups->PopupEquip.Get())
      if (engine::Transform* confirm = equip->transform().Find("btnEquipPositive"))
        tutorial.btnEquipPositive = confirm->gameObject();
}

#ifndef NDEBUG
// Exists only when NDEBUG is not defined, and so does the call in BuildMainMenuScene; both guards
// have to stay in step. The name serves as caption too. Fourteen buttons run down from y 250 in
// steps of 40, the last one at 250 - 13 * 40 = -270.
void BuildDeveloperPanel(engine::GameObject& root) {
  engine::GameObject& panel = UiKit::Empty(root, "DebugPanel");
  float y = 250;
  for (const char* name : {"btnAddGold", "btnAddGeldDebug", "btnAddCashDbg", "btnAddCash", "btnXPAdd", "btnLVLAdd",
                           "btnAddXP", "btnAddAchievementUpgrade", "btnAddAchievementUpgrade2", "btnSendCloudTest",
                           "btnSendCloudTest2", "btnSendFriendRequest", "btnRigid", "btnScrn"}) {
    Positioned(UiKit::Button(panel, name, name), 500, y).AddComponent<DebugManager>();
    y -= 40;
  }
  panel.SetActive(false);
}
#endif

}  // namespace

void BuildMainMenuScene(engine::Scene&) {
  // Comes before anything that builds a reward grid, since a card can only be created once its
  // template is known.
  RegisterTemplates();
  engine::GameObject& root = UiKit::Root();
  // MenuManager gets an object of its own outside root. Its fields are filled piece by piece
  // through the rest of this function.
  MenuManager& menu = engine::GameObject::Create("MenuManager").AddComponent<MenuManager>();
  engine::GameObject& fader = UiKit::Empty(root, "ScreenFader");
  menu.screenFader = fader.AddComponent<ui::ScreenFader>();

  // Header.
  engine::GameObject& header = Positioned(UiKit::Empty(root, "Header"), 0, 320);
  menu.lblPlayerName = UiKit::Label(header, "lblPlayerName");
  menu.lblCash = UiKit::Label(header, "lblCash");
  menu.lblGeld = UiKit::Label(header, "lblGeld");
  engine::GameObject& rankObject = UiKit::Empty(header, "rankModule");
  UIRank& rank = rankObject.AddComponent<UIRank>();
  rank.lblLVL = UiKit::Label(rankObject, "lblLVL");
  rank.lblXP = UiKit::Label(rankObject, "lblXP");
  rank.lblPlayerName = UiKit::Label(rankObject, "lblRankName");
  rank.sprPrg = Sprite(rankObject, "sprPrg", "xp_bar", 300, 20).GetComponent<ui::UISprite>();
  menu.rankModule = rank;
  UiKit::LoadingCircle(root);
  // The store's and achievements' currency texts.
  if (engine::GameObject* texts = engine::Instantiate("HUDManager", &root.transform())) texts->SetName("HUDManager");

  // The mission map with its solo missions, and the briefing of the chosen one.
  BuildMissionMapPanel(root);
  // These lookups use the results without a null check. BuildMissionMapPanel must have created
  // Missions and PreBattlePanel as children of root, with btnMissionKill and btnFight directly
  // below them; a changed name would end in a null dereference here.
  engine::GameObject& map = root.transform().Find("Missions")->gameObject();
  menu.Missions = map;
  menu.missionsTween = map.GetComponent<ui::TweenAlpha>();
  engine::GameObject& briefing = root.transform().Find("PreBattlePanel")->gameObject();
  menu.preBattlePanel = briefing;
  // Kept for BuildTutorial at the end, which points the player to this mission and then to the
  // fight button.
  engine::GameObject* mainMission = &map.transform().Find("btnMissionKill")->gameObject();
  engine::GameObject& fight = briefing.transform().Find("btnFight")->gameObject();
  BuildLoadingPanel(root);

  // Footer and side buttons.
  engine::GameObject& footer = Positioned(UiKit::Empty(root, "footerButtons"), 0, -320);
  menu.footerButtons = footer;
  UINotificationRibbons& ribbons = UiKit::Empty(root, "NotificationRibbons").AddComponent<UINotificationRibbons>();
  // MenuButton returns the button, Badge hangs a hidden ribbon on it, and the reference to the
  // count goes into the field for that button. Character is the one footer button without a badge.
  ribbons.Store = Badge(MenuButton(footer, "btnStore", "UI_BTN_STORE", -500, 0));
  MenuButton(footer, "btnCharacter", "UI_BTN_CHARACTER", -250, 0);
  ribbons.Achievements = Badge(MenuButton(footer, "btnAchievements", "UI_BTN_ACHIEVEMENTS", 0, 0));
  ribbons.Friends = Badge(MenuButton(footer, "btnSocial", "UI_BTN_SOCIAL", 250, 0));
  ribbons.Chat = Badge(MenuButton(footer, "btnChat", "UI_BTN_CHAT", 500, 0));
  MenuButton(root, "btnPlay", "UI_BTN_PLAY", 500, -200);
  MenuButton(root, "btnMulti", "UI_BTN_MULTIPLAYER", 500, -120);
  MenuButton(root, "btnDailyChallenge", "UI_BTN_DAILY_CHALLENGE", -500, 200);
  MenuButton(root, "btnOptions", "UI_BTN_SETTINGS", 560, 320);
  MenuButton(root, "btnPlayer", "UI_BTN_PROFILE", -560, 320);
  MenuButton(root, "btnBuyVip", "UI_BTN_BUY_VIP", -500, 120);
  MenuButton(root, "btnInboxNews", "UI_BTN_MORE_GAMES", -500, 40);
  MenuButton(root, "btnFBPage", "UI_BTN_FB_PAGE", -500, -40);
  engine::GameObject& achivs = MenuButton(root, "btnGameServices_Achivs", "UI_BTN_GS_ACHIEVEMENTS", -500, -120);
  // The icon is a separate child sprite handed to the button's MenuOnClick. That component is
  // certain to be there, because MenuButton has just added it.
  achivs.GetComponent<MenuOnClick>()->gameServicesIcon = Sprite(achivs, "icon", "", 40, 40).GetComponent<ui::UISprite>();
  engine::GameObject& boards = MenuButton(root, "btnGameServices_Leaderboards", "UI_BTN_GS_LEADERBOARDS", -500, -200);
  boards.GetComponent<MenuOnClick>()->gameServicesIcon = Sprite(boards, "icon", "", 40, 40).GetComponent<ui::UISprite>();
  // Made with UiKit::Button directly, so unlike its neighbours it carries no MenuOnClick from
  // here; the menu keeps a reference to it instead.
  menu.freeGoldButton = Positioned(UiKit::Button(root, "btnFreeGold", LocMan::Get("UI_BTN_FREE_GOLD")), 300, 320);
  engine::GameObject& settings = UiKit::Empty(root, "SettingsExtras");
  MenuButton(settings, "btnRestartTutorial", "UI_BTN_RESTART_TUTORIAL", 560, 240);

  // Panels.
  engine::GameObject& store = Panel(root, "StoreWindow", "btnCloseStore");
  // The tab names double as the source of their captions, so btnTabVIP asks for UI_TAB_VIP.
  Tabs(store, "tabsStore", {"btnTabWeapons", "btnTabItems", "btnTabBoosts", "btnTabCustomization", "btnTabVIP"});
  Positioned(UiKit::Button(store, "btnBuyCash", LocMan::Get("UI_BUY")), 300, -200);
  Positioned(UiKit::Button(store, "btnBuyGold", LocMan::Get("UI_BUY")), 300, -260);
  Positioned(UiKit::Button(store, "btnEquip", LocMan::Get("UI_BTN_EQUIP")), 0, -260);
  Positioned(UiKit::Button(store, "btnBuyAmmo", LocMan::Get("UI_BTN_BUY_AMMO")), -300, -260);
  menu.StoreWindow = store;
  menu.CharacterWindow = Panel(root, "CharacterWindow", "btnCloseCharacter");
  menu.AchievementWindow = Panel(root, "AchievementWindow", "btnCloseAchievements");
  menu.DailyChallengeWindow = Panel(root, "DailyChallengeWindow", "btnCloseDaily");
  menu.MultiplayerLobbyWindow = Panel(root, "MultiplayerLobbyWindow", nullptr);
  BuildMultiplayerLobby(root, menu);
  menu.mainFriendList = UiKit::Empty(root, "FriendsPanel", false);

  // The popups go before the tutorial, which reads PopupEquip from the manager created here.
  BuildPopups(root);
  BuildStorePanel(root, menu);
  BuildTutorial(root, *mainMission, fight);
#ifndef NDEBUG
  BuildDeveloperPanel(root);
#endif

  engine::GameObject& playerMenu = UiKit::Empty(root, "PlayerPopupMenu");
  UIRemotePlayerPopupMenu& player = playerMenu.AddComponent<UIRemotePlayerPopupMenu>();
  ui::UILabel& error = UiKit::Label(playerMenu, "lblNameError");
  // Only the label's object is switched off; the menu object around it stays active, and lblError
  // lets the component show the text when needed.
  error.gameObject().SetActive(false);
  player.lblError = error;
  engine::GameObject& ok = UiKit::Empty(playerMenu, "okMark", false);
  player.okMark = ok;
  BuildSocialPanels(root, menu);
}
