/*
 * Assembles the pause and results panel of a match under the HUD and fills the references of one
 * UIGameResults component, which the panel's buttons call back into. Small helpers create and
 * place a widget, then return it, so the main function can assign it straight to a field. The
 * overall, own-results and shop views share one container that starts hidden, and of the three
 * only the overall view starts active inside it. The last steps extend objects expected to exist
 * already under the HUD, the popup manager and the pause button, so the HUD has to be built first.
 */
#include "content/scenes/MatchPanels.h"

#include "content/scenes/SocialPanels.h"
#include "content/scenes/StoreWidgets.h"
#include "content/scenes/UiKit.h"
#include "core/items/TransactionType.h"
#include "core/text/LocMan.h"
#include "core/widgets/StoreButton.h"
#include "core/widgets/UITweenNumber.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupWindow.h"
#include "frontend/UITab.h"
#include "frontend/UITabManager.h"
#include "multiplayer/results/NetworkPauseButton.h"
#include "multiplayer/results/UIGameResults.h"
#include "multiplayer/results/UIMultiplayerStatItem.h"
#include "multiplayer/results/UIMultiplayerStatsPanel.h"
#include "multiplayer/results/UIScoreItem.h"
#include "player/hud/HUDButton.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "ui/HUDText.h"
#include "ui/TweenAlpha.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIButton.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"

#include <mutex>

namespace {

constexpr const char* kStatRow = "MatchStatRow";

// Returns the object it was given, so a position can be wrapped around the call that creates it.
// The z coordinate is reset to 0.
engine::GameObject& At(engine::GameObject& object, float x, float y) {
  object.transform().SetLocalPosition({x, y, 0});
  return object;
}

ui::UILabel& LabelAt(engine::GameObject& parent, const std::string& name, float x, float y, const std::string& text = "") {
  ui::UILabel& label = UiKit::Label(parent, name, text);
  At(label.gameObject(), x, y);
  return label;
}

ui::UISprite& SpriteAt(engine::GameObject& parent, const std::string& name, const std::string& sprite, float x, float y) {
  engine::GameObject& object = At(StoreWidgets::Sprite(parent, name, sprite, 32, 32), x, y);
  // Dereferenced without a check: it relies on the object from StoreWidgets::Sprite carrying a
  // UISprite.
  return *object.GetComponent<ui::UISprite>();
}

// Template builder for one scoreboard line. Column positions are local to the row, from the
// counter at -420 to the ping at 380, so changing the 900 width does not move them.
void BuildStatRow(engine::GameObject& row) {
  row.AddComponent<ui::UISprite>().SetDimensions(900, 50);
  row.AddComponent<ui::UIBoxCollider>().size = {900, 50, 0};
  row.AddComponent<ui::UIButton>();
  UIMultiplayerStatItem& item = row.AddComponent<UIMultiplayerStatItem>();
  item.sprBgSprite = row.GetComponent<ui::UISprite>();
  item.lblCounter = LabelAt(row, "lblCounter", -420, 0);
  item.playerIcon = SpriteAt(row, "playerIcon", "", -370, 0);
  item.lblPlayerName = LabelAt(row, "lblPlayerName", -200, 0);
  item.lblKills = LabelAt(row, "lblKills", 50, 0);
  item.lblDeaths = LabelAt(row, "lblDeaths", 150, 0);
  item.lblScore = LabelAt(row, "lblScore", 250, 0);
  item.lblPing = LabelAt(row, "lblPing", 380, 0);
  ui::UISprite& vip = SpriteAt(row, "sprVip", "vip", -320, 0);
  vip.gameObject().SetActive(false);
  item.sprVip = vip;
  ui::UISprite& highlight = SpriteAt(row, "sprHighlight", "highlight", 0, 0);
  // Larger than the 900 by 50 row by 10 across and 6 down, so it shows as an edge around the
  // background. Keep the sizes in step.
  highlight.SetDimensions(910, 56);
  highlight.gameObject().SetActive(false);
  item.sprHighlight = highlight;
}

// One scoreboard: its team line, its scrolling rows and its winner line.
UIMultiplayerStatsPanel& Scoreboard(engine::GameObject& parent, const std::string& name, float x) {
  static std::once_flag once;
  // Scoreboard runs three times for each panel built, and the panel may be built again for a later
  // match. The once flag registers the row template a single time per process.
  std::call_once(once, [] { engine::Resources::RegisterTemplate(kStatRow, BuildStatRow); });
  engine::GameObject& object = At(UiKit::Empty(parent, name), x, 0);
  UIMultiplayerStatsPanel& panel = object.AddComponent<UIMultiplayerStatsPanel>();
  panel.lblRed = LabelAt(object, "lblRed", -200, 260);
  panel.lblRedScore = LabelAt(object, "lblRedScore", -60, 260);
  panel.lblBlue = LabelAt(object, "lblBlue", 60, 260);
  panel.lblBlueScore = LabelAt(object, "lblBlueScore", 200, 260);
  engine::GameObject& winner = At(UiKit::Empty(object, "winner", false), 0, -280);
  panel.lblBest = LabelAt(winner, "lblBest", -100, 0);
  panel.lblWinner = LabelAt(winner, "lblWinner", 100, 0);

  engine::GameObject& area = UiKit::Empty(object, "scrlList");
  panel.panel = area.AddComponent<ui::UIPanel>();
  panel.scrl = area.AddComponent<ui::UIScrollView>();
  engine::GameObject& gridObject = UiKit::Empty(area, "grid");
  ui::UIGrid& grid = gridObject.AddComponent<ui::UIGrid>();
  // Rows are 50 high, so a cell of 56 leaves a gap of 6, and the 56 high highlight just fits its
  // cell.
  grid.cellHeight = 56;
  panel.grid = grid;
  // If no row comes back, baseItem stays unset and the rest of the board is still built. The row
  // is kept inactive so that the pattern itself does not show as a blank line.
  if (engine::GameObject* row = ui::UITools::AddChild(gridObject, kStatRow)) {
    row->SetName("item");
    row->SetActive(false);
    panel.baseItem = row;
  }
  return panel;
}

// Puts the number tween and the label it writes to on the same object, so hiding or moving that
// object affects both. The text reads 0 until a value is set.
UITweenNumber& Counter(engine::GameObject& parent, const std::string& name, float x, float y) {
  ui::UILabel& label = LabelAt(parent, name, x, y, "0");
  UITweenNumber& number = label.gameObject().AddComponent<UITweenNumber>();
  number.Label = label;
  return number;
}

UIScoreItem& ScoreRow(engine::GameObject& parent, int index) {
  // Rows stack downwards by 50: index 0 sits at y 180 and index 6 at 180 - 300 = -120, which stays
  // above the totals at -200. Each starts inactive.
  engine::GameObject& row = At(UiKit::Empty(parent, "scoreItem" + std::to_string(index), false), 0, 180.0f - 50.0f * index);
  row.AddComponent<ui::UIWidget>();
  UIScoreItem& item = row.AddComponent<UIScoreItem>();
  ui::TweenAlpha& fade = row.AddComponent<ui::TweenAlpha>();
  fade.from = 0.0f;
  fade.to = 1.0f;
  fade.duration = 0.3f;
  // Disabled so the fade does not run by itself; the item holds a reference through which it can
  // be started.
  fade.SetEnabled(false);
  item.alpha = fade;
  item.sprIcon = SpriteAt(row, "sprIcon", "", -380, 0);
  item.lblName = LabelAt(row, "lblName", -220, 0);
  item.lblValue = Counter(row, "lblValue", 40, 0);
  item.lblScore = Counter(row, "lblScore", 180, 0);
  item.lblCash = Counter(row, "lblCash", 320, 0);
  return item;
}

UIStoreItem& ShopCard(engine::GameObject& parent, int index) {
  engine::GameObject* card = engine::Instantiate(StoreWidgets::StoreCardTemplate(), &parent.transform());
  card->SetName("storeItem" + std::to_string(index));
  // Cards are spaced 180 apart around the middle: index 0 lands at -360, index 2 at 0 and index 4
  // at 360. Another number of cards needs a new starting offset to stay centred.
  At(*card, -360.0f + 180.0f * index, 0);
  // The store card template must carry a UIStoreItem, as the pointer is used unchecked.
  UIStoreItem& item = *card->GetComponent<UIStoreItem>();
  item.btnBuy = StoreWidgets::StoreButtonOn(*card, "btnBuy", "UI_BUY", TransactionType::BUY_WITH_GOLD, 0, -130);
  card->SetActive(false);
  return item;
}

// Handler is deduced from the member function pointer passed in. The click handler keeps a plain
// reference to the results component, so that component must outlive the button; both live under
// the same GameResults object.
template <class Handler>
engine::GameObject& PanelButton(engine::GameObject& parent, const std::string& name, const std::string& captionKey,
                                UIGameResults& results, Handler handler, float x, float y) {
  engine::GameObject& button =
      UiKit::Button(parent, name, LocMan::Get(captionKey), [&results, handler] { (results.*handler)(); });
  return At(button, x, y);
}

void Tabs(engine::GameObject& parent, UIGameResults& results) {
  engine::GameObject& bar = At(UiKit::Empty(parent, "tabs"), 0, 330);
  results.tabs = bar.AddComponent<UITabManager>();
  float x = -170;
  for (const auto& [name, key] : {std::pair{"btnTabOverall", "UI_TAB_OVERALL"}, std::pair{"btnTabShop", "UI_TAB_SHOP"},
                                  std::pair{"btnTabMyResults", "UI_TAB_MYRESULTS"}}) {
    // The button's own caption is left empty because the visible text goes into the separate
    // lblTab label. The three tabs land at x -170, 0 and 170.
    engine::GameObject& tab = At(UiKit::Button(bar, name, ""), x, 0);
    StoreWidgets::Sprite(tab, "Background", "tab_bg", 150, 50);
    UiKit::Label(tab, "lblTab", LocMan::Get(key));
    tab.AddComponent<UITab>();
    x += 170;
  }
}

}  // namespace

void BuildMatchPanels(engine::GameObject& hud) {
  // Runs before the component is added, so the services are in place by the time UIGameResults
  // exists.
  UIGameResults::InstallServices();
  engine::GameObject& object = UiKit::Empty(hud, "GameResults");
  UIGameResults& results = object.AddComponent<UIGameResults>();
  // Only this child is hidden. The object carrying UIGameResults stays active, so the component
  // can be found and can show the panel.
  engine::GameObject& container = UiKit::Empty(object, "container", false);
  results.container = container;
  container.AddComponent<ui::UISprite>().SetDimensions(1280, 720);
  container.AddComponent<ui::UIBoxCollider>().size = {1280, 720, 0};
  Tabs(container, results);
  ui::UILabel& title = LabelAt(container, "lblTitle", 0, 290);
  title.gameObject().SetActive(false);
  results.lblTitle = title;

  engine::GameObject& overall = UiKit::Empty(container, "cntOverallView");
  results.cntOverallView = overall;
  // Team and single views both start hidden inside an active overall view, leaving the choice
  // between two boards and one to the results component.
  engine::GameObject& teams = UiKit::Empty(overall, "cntTeamView", false);
  results.cntTeamView = teams;
  results.teamBluePanel = Scoreboard(teams, "statsBlue", -320);
  results.teamRedPanel = Scoreboard(teams, "statsRed", 320);
  engine::GameObject& single = UiKit::Empty(overall, "cntSingleView", false);
  results.cntSingleView = single;
  results.singlePanel = Scoreboard(single, "statsAll", 0);

  engine::GameObject& own = UiKit::Empty(container, "cntResultsView", false);
  results.cntResultsView = own;
  engine::GameObject& totals = At(UiKit::Empty(own, "cntTotalScores"), 0, -200);
  results.cntTotalScores = totals;
  results.lblTotalScore = Counter(totals, "lblTotalScore", -200, 0);
  results.lblTotalCash = Counter(totals, "lblTotalCash", 200, 0);
  // Placed relative to the totals: -200 and -40 make y -240 in the results view, directly below
  // the total score. Being children, both boosted counters hide along with the totals.
  engine::GameObject& boostedScore = At(UiKit::Empty(totals, "boostedScore"), -200, -40);
  results.lblBoostedScore = Counter(boostedScore, "lblBoostedScore", 0, 0);
  engine::GameObject& boostedCash = At(UiKit::Empty(totals, "boostedCash"), 200, -40);
  results.lblBoostedCash = Counter(boostedCash, "lblBoostedCash", 0, 0);
  engine::GameObject& vip = At(UiKit::Empty(own, "vipAd", false), 0, -240);
  UiKit::Label(vip, "lblVipAd", LocMan::Get("UI_RESULTS_VIP_AD"));
  results.vipAd = vip;
  // Takes the same spot as the totals, (0, -200), so showing both at once would overlap them.
  engine::GameObject& custom = At(UiKit::Empty(own, "customGameNotice", false), 0, -200);
  UiKit::Label(custom, "lblCustomGame", LocMan::Get("UI_RESULTS_CUSTOM_GAME"));
  results.customGameNotice = custom;
  // ScoreRow returns a reference, so its address is taken to build the stored entry. The vector's
  // order is the order on screen, top to bottom.
  for (int i = 0; i < 7; ++i) results.scoreItems.emplace_back(&ScoreRow(own, i));
  results.lblCountdownNextGame = LabelAt(own, "lblCountdownNextGame", 0, -300);

  engine::GameObject& shop = UiKit::Empty(container, "cntShop", false);
  results.cntShop = shop;
  for (int i = 0; i < 5; ++i) results.storeItems.emplace_back(&ShopCard(shop, i));
  results.lblCash = LabelAt(shop, "lblCash", -200, 230);
  results.lblGold = LabelAt(shop, "lblGold", 200, 230);
  results.hudText = engine::GameObject::Create("hudText", &shop.transform()).AddComponent<ui::HUDText>();

  engine::GameObject& buttons = At(UiKit::Empty(container, "buttons"), 0, -330);
  results.btnNetowrkResume = PanelButton(buttons, "btnNetowrkResume", "UI_RESUME", results, &UIGameResults::Resume, -450, 0);
  results.btnNetworkLeaveGame =
      PanelButton(buttons, "btnNetworkLeaveGame", "UI_BTN_LEAVE_GAME", results, &UIGameResults::Leave, -150, 0);
  results.btnOptions = PanelButton(buttons, "btnOptions", "UI_BTN_SETTINGS", results, &UIGameResults::ShowOptions, 150, 0);
  results.btnSwitchTeamFree =
      PanelButton(buttons, "btnSwitchTeamFree", "UI_BTN_SWITCH_TEAM", results, &UIGameResults::SwitchTeamFree, 450, 0);
  // Same caption as the free button but a different handler, and 70 higher so the two do not cover
  // each other. It starts hidden.
  results.btnSwitchTeamPaid =
      PanelButton(buttons, "btnSwitchTeamPaid", "UI_BTN_SWITCH_TEAM", results, &UIGameResults::SwitchTeamPaid, 450, 70);
  results.btnSwitchTeamPaid->SetActive(false);
  // The next-game and exit buttons reuse the places of options (150) and leave (-150). They start
  // hidden, and whoever shows them has to hide the other pair, or two buttons lie on top of each
  // other.
  results.btnCompleteNetworkGame =
      PanelButton(buttons, "btnCompleteNetworkGame", "UI_BTN_NEXT_GAME", results, &UIGameResults::NextGame, 150, 0);
  results.btnExitToMenu =
      PanelButton(buttons, "btnExitToMenu", "UI_BTN_EXIT_TO_MAIN_MENU", results, &UIGameResults::Complete, -150, 0);
  results.btnCompleteNetworkGame->SetActive(false);
  results.btnExitToMenu->SetActive(false);

  // The panel's notices (full ammunition, short purse) and its leave confirmation.
  if (engine::Transform* popupObject = hud.transform().Find("PopupManager")) {
    // Without a popup manager under the HUD this whole step is skipped. Windows that are already
    // set are kept, and only the missing ones are built.
    if (PopupManager* popups = popupObject->gameObject().GetComponent<PopupManager>()) {
      if (!popups->PopupNotice) popups->PopupNotice = UiKit::Window(popupObject->gameObject(), "PopupNotice", false);
      if (!popups->PopupExit) popups->PopupExit = UiKit::Window(popupObject->gameObject(), "PopupExit", true);
    }
  }

  // A scoreboard row opens the player menu of its player.
  engine::GameObject& playerMenu = UiKit::Empty(hud, "PlayerPopupMenu");
  playerMenu.AddComponent<UIRemotePlayerPopupMenu>();
  BuildPlayerMenu(playerMenu);

  // The HUD's pause button opens this panel in a match.
  if (engine::Transform* pause = hud.transform().Find(std::string(HUDButton::BTN_PAUSE)))
    pause->gameObject().AddComponent<NetworkPauseButton>();
}
