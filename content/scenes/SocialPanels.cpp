/*
 * Builds the menu's social side: friends, chat, leaderboard, profile card, player popup menu, and
 * the rate and share popups. Row and chat layouts are registered first as named templates, and the
 * lists then instantiate them by name. Most buttons carry a SocialButton holding a method name, so
 * those strings have to match what the receiving row or panel handles. The managers live on an
 * object of their own and are linked to the panels as these are built. Panels are mostly wired
 * first and hidden last, ready to be shown later.
 */
#include "content/scenes/SocialPanels.h"

#include "content/scenes/UiKit.h"
#include "core/text/LocMan.h"
#include "core/widgets/UIProfileStatItem.h"
#include "core/widgets/UIRank.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "frontend/MenuManager.h"
#include "frontend/UITab.h"
#include "frontend/UITabManager.h"
#include "social/ChatManager.h"
#include "social/CountryManager.h"
#include "social/LeaderboardManager.h"
#include "social/SocialButton.h"
#include "social/SocialManager.h"
#include "social/UIChat.h"
#include "social/UIFBSharer.h"
#include "social/UIFriendItem.h"
#include "social/UIFriends.h"
#include "social/UILeaderboard.h"
#include "social/UILeaderboardItem.h"
#include "social/UIProfilePanel.h"
#include "social/UIRatePopup.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "social/UISocialManager.h"
#include "ui/TweenAlpha.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIGrid.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"
#include "ui/UITextList.h"

#include <mutex>

namespace {

constexpr const char* kFriendRow = "FriendRow";
constexpr const char* kLeaderboardRow = "LeaderboardRow";
constexpr const char* kChatContainer = "ChatContainer";

// Returns the object it moved, so a widget can be created, placed and stored in one expression.
engine::GameObject& At(engine::GameObject& object, float x, float y) {
  object.transform().SetLocalPosition({x, y, 0});
  return object;
}

// An empty sprite name is allowed and is used for flags and weapon icons, whose picture is not
// known while building.
engine::GameObject& SpriteObject(engine::GameObject& parent, const std::string& name, const std::string& sprite, int w,
                                 int h) {
  engine::GameObject& object = UiKit::Empty(parent, name);
  ui::UISprite& widget = object.AddComponent<ui::UISprite>();
  widget.SetSpriteName(sprite);
  widget.SetDimensions(w, h);
  return object;
}

// A button whose click goes by name to the row or panel above it.
engine::GameObject& Action(engine::GameObject& parent, const std::string& name, const char* captionKey,
                           const std::string& method, float x, float y) {
  // An empty key gives an empty caption without asking LocMan. The test reads the key's first
  // character, so the key must never be null.
  engine::GameObject& button = At(UiKit::Button(parent, name, *captionKey ? LocMan::Get(captionKey) : std::string()), x, y);
  button.AddComponent<SocialButton>().method = method;
  return button;
}

// Lays out a row of tabs from left to right and marks the one named by countryTab, if given, as
// the country tab with its own flag sprite.
void TabBar(engine::GameObject& parent, const std::string& name,
            std::initializer_list<std::pair<const char*, const char*>> tabs, const char* countryTab = nullptr) {
  engine::GameObject& bar = At(UiKit::Empty(parent, name), 0, 240);
  bar.AddComponent<UITabManager>();
  // The first tab sits at -300 and each next one 160 further: three tabs land at -300, -140 and
  // 20.
  float x = -300;
  for (const auto& [tab, key] : tabs) {
    // The button's own caption stays empty because the text goes into the separate lblTab label.
    engine::GameObject& object = At(UiKit::Button(bar, tab, ""), x, 0);
    SpriteObject(object, "Background", "tab_bg", 150, 50);
    UiKit::Label(object, "lblTab", LocMan::Get(key));
    UITab& component = object.AddComponent<UITab>();
    // The null test must come first, since a string_view cannot be made from a null pointer. The
    // view also makes this a comparison of text, not of pointers.
    if (countryTab && std::string_view(tab) == countryTab) {
      component.isCountryTab = true;
      component.countryFlag = SpriteObject(object, "sprFlag", "", 30, 20).GetComponent<ui::UISprite>();
    }
    x += 160;
  }
}

// A scrolling list: the panel, the scroll view, the grid, and the template row in it.
engine::GameObject& List(engine::GameObject& parent, UIBaseStore& store, const std::string& rowTemplate) {
  // The friends panel, the chat and the leaderboard all pass themselves as the store, so their
  // shared list fields are filled here and nowhere else in the build.
  engine::GameObject& area = UiKit::Empty(parent, "scrlList");
  store.panel = area.AddComponent<ui::UIPanel>();
  store.scrl = area.AddComponent<ui::UIScrollView>();
  engine::GameObject& gridObject = UiKit::Empty(area, "grid");
  ui::UIGrid& grid = gridObject.AddComponent<ui::UIGrid>();
  grid.cellHeight = 80;
  store.grid = grid;
  // The row template must be registered by now. The row made here is only the base item, so it is
  // renamed and hidden; if none is made, baseItem is left unset.
  engine::GameObject* row = engine::Instantiate(rowTemplate, &gridObject.transform());
  if (row) {
    row->SetName("item");
    row->SetActive(false);
    store.baseItem = row;
  }
  return area;
}

// Builds one row that serves friends, incoming and outgoing requests, and search results. Each
// case has its own container of buttons, and the row's item keeps a reference to each container so
// that it can switch between them.
void FriendRowTemplate(engine::GameObject& row) {
  row.AddComponent<ui::UISprite>().SetDimensions(900, 70);
  row.AddComponent<ui::UIBoxCollider>().size = {900, 70, 0};
  UIFriendItem& item = row.AddComponent<UIFriendItem>();
  item.lblPlayerName = At(UiKit::Label(row, "lblPlayerName").gameObject(), -300, 0).GetComponent<ui::UILabel>();
  engine::GameObject& score = At(UiKit::Label(row, "lblPlayerScore").gameObject(), 0, 0);
  item.lblPlayerScore = score.GetComponent<ui::UILabel>();
  item.sprPlayerScore = SpriteObject(row, "sprPlayerScore", "star", 30, 30).GetComponent<ui::UISprite>();
  item.sprOnlineStatus = SpriteObject(row, "sprOnlineStatus", "online", 20, 20);
  item.sprOnlineStatus->SetActive(false);
  item.sprSelected = SpriteObject(row, "sprSelected", "selected", 900, 70);
  item.sprSelected->SetActive(false);
  item.lblCustomStatus = UiKit::Label(row, "lblCustomStatus");
  // The four button containers share the right side of the row: three of them have a button at
  // 300, and the incoming one has buttons at 200 and 350. Showing two at once would put buttons on
  // top of each other.
  engine::GameObject& outgoing = UiKit::Empty(row, "cntOugoingView", false);
  Action(outgoing, "btnCancelRequest", "UI_BTN_CANCEL_REQUEST", "RemoveFriendRequest", 300, 0);
  item.cntOugoingView = outgoing;
  engine::GameObject& incoming = UiKit::Empty(row, "cntIncomingView", false);
  Action(incoming, "btnAccept", "UI_BTN_ACCEPT", "AcceptFriendRequest", 200, 0);
  Action(incoming, "btnReject", "UI_BTN_REJECT", "RejectFriendRequest", 350, 0);
  item.cntIncomingView = incoming;
  engine::GameObject& friends = UiKit::Empty(row, "friendsView", false);
  Action(friends, "btnRemoveFriend", "UI_BTN_REMOVE_FRIEND", "RemoveFriend", 300, 0);
  Action(friends, "btnChat", "UI_BTN_CHAT", "Chat", 150, 0);
  item.friendsView = friends;
  engine::GameObject& find = UiKit::Empty(row, "addFriendsView", false);
  Action(find, "btnSendRequest", "UI_BTN_SEND_REQUEST", "SendFriendRequest", 300, 0);
  item.addFriendsView = find;
}

// Builds one leaderboard row: rank on the left at -400, name at -200, score at 300, over a 900 by
// 60 background with a click area of the same size.
void LeaderboardRowTemplate(engine::GameObject& row) {
  row.AddComponent<ui::UISprite>().SetDimensions(900, 60);
  row.AddComponent<ui::UIBoxCollider>().size = {900, 60, 0};
  UILeaderboardItem& item = row.AddComponent<UILeaderboardItem>();
  item.lblRank = At(UiKit::Label(row, "lblRank").gameObject(), -400, 0).GetComponent<ui::UILabel>();
  item.lblPlayerName = At(UiKit::Label(row, "lblPlayerName").gameObject(), -200, 0).GetComponent<ui::UILabel>();
  item.lblLVL = UiKit::Label(row, "lblLVL");
  item.lblScore = At(UiKit::Label(row, "lblScore").gameObject(), 300, 0).GetComponent<ui::UILabel>();
  item.lblEarnings = UiKit::Label(row, "lblEarnings");
  // The highlight is as large as the whole row and starts hidden, so a row looks plain until
  // something marks it.
  engine::GameObject& highlight = SpriteObject(row, "sprHighlight", "highlight", 900, 60);
  highlight.SetActive(false);
  item.sprHighlight = highlight.GetComponent<ui::UISprite>();
}

// The chat window: its lines, the typed line, the online friends.
void ChatContainerTemplate(engine::GameObject& container) {
  engine::GameObject& window = UiKit::Empty(container, "ChatWindow");
  window.AddComponent<ui::UISprite>().SetDimensions(1280, 620);
  UIChat& chat = window.AddComponent<UIChat>();
  // The chat's rows are friend rows, the same template that its list of online friends is built
  // from below.
  chat.rowTemplate = kFriendRow;
  TabBar(window, "tabsChat",
         {{"btnTabChatGlobal", "UI_TAB_CHATGLOBAL"}, {"btnTabChatLocal", "UI_TAB_CHATLOCAL"},
          {"btnTabChatPrivate", "UI_TAB_CHATPRIVATE"}},
         "btnTabChatLocal");
  engine::GameObject& lines = At(UiKit::Empty(window, "chatList"), -150, 0);
  lines.AddComponent<ui::UIBoxCollider>().size = {900, 420, 0};
  // The text list and the chat both point at this one label, so they work on the same text.
  ui::UILabel& label = UiKit::Label(lines, "lblChat");
  ui::UITextList& list = lines.AddComponent<ui::UITextList>();
  list.textLabel = label;
  chat.chatList = list;
  chat.chatLabel = label;
  // This SocialButton sits on the text area, not on a button. The collider added above gives it
  // the 900 by 420 area that takes the click.
  lines.AddComponent<SocialButton>().method = "ClickUser";
  engine::GameObject& online = At(UiKit::Empty(window, "onlineFriends"), 450, 0);
  // The chat is itself the store of the online friends list, which stands at 450, to the right of
  // the text area centred at -150.
  List(online, chat, kFriendRow);
  chat.lblWait = UiKit::Label(online, "lblWait");
  ui::UIInput& input = UiKit::Input(At(UiKit::Empty(window, "inputArea"), -150, -260), "inputSend");
  // A click on the input field itself is also sent on by name, apart from the send button's
  // SubmitMessage.
  input.gameObject().AddComponent<SocialButton>().method = "ClickToClearInput";
  chat.inputSend = input;
  Action(window, "btnSend", "UI_BTN_SEND", "SubmitMessage", 300, -260);
  Action(window, "btnCloseChat", "UI_CLOSE", "CloseChatWindow", 560, 280);
  // Only the window is hidden; the container around it stays active.
  window.SetActive(false);
}

// Makes the three templates known by name. The flag is static, so building the menu again does not
// register them twice.
void RegisterTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine::Resources::RegisterTemplate(kFriendRow, FriendRowTemplate);
    engine::Resources::RegisterTemplate(kLeaderboardRow, LeaderboardRowTemplate);
    engine::Resources::RegisterTemplate(kChatContainer, ChatContainerTemplate);
  });
}

// Fills a panel that may come from the menu or have just been made, and hands the finished friends
// list to the social manager.
void BuildFriendsPanel(engine::GameObject& panel, SocialManager& social) {
  panel.AddComponent<ui::UISprite>().SetDimensions(1280, 620);
  UIFriends& friends = panel.AddComponent<UIFriends>();
  friends.rowTemplate = kFriendRow;
  TabBar(panel, "tabsFriends",
         {{"btnTabFriends", "UI_TAB_FRIENDS"}, {"btnTabPending", "UI_TAB_PENDING"},
          {"btnTabFindFriends", "UI_TAB_FINDFRIENDS"}});
  // TabBar has just made tabsFriends under this panel, so the result of Find is used without a
  // null test. Changing the name in only one of the two places would dereference null here.
  friends.Tabs = panel.transform().Find("tabsFriends")->gameObject().GetComponent<UITabManager>();
  List(panel, friends, kFriendRow);
  friends.lblWait = UiKit::Label(panel, "lblWait");
  friends.lblOnlineFriends = At(UiKit::Label(panel, "lblOnlineFriends", LocMan::Get("UI_ONLINE_FRIENDS")).gameObject(), -450, 200)
                                 .GetComponent<ui::UILabel>();
  friends.sprOnlineIcon = SpriteObject(panel, "sprOnlineIcon", "online", 20, 20).GetComponent<ui::UISprite>();
  // The search field and its button share one container, so the whole search row can be shown or
  // hidden in one step.
  engine::GameObject& search = At(UiKit::Empty(panel, "cntFindFriend", false), 0, 180);
  friends.searchInput = UiKit::Input(search, "searchInput");
  Action(search, "btnFind", "UI_BTN_FIND", "FindFriend", 300, 0);
  friends.cntFindFriend = search;
  Action(panel, "btnCloseFriends", "UI_CLOSE", "HideFriends", 560, 280);
  // This comes last, so the manager receives a list whose fields are already filled.
  social.SetFriendList(&friends);
}

}  // namespace

// Builds the popup menu for a player as three separate views on one object: the profile actions,
// the name change and the report. The component keeps a reference to each view, and the Close
// buttons of the first two send the same method.
void BuildPlayerMenu(engine::GameObject& object) {
  // An object that already has the component keeps it, so values the scene set earlier, such as
  // lblError or okMark, survive and are respected below.
  UIRemotePlayerPopupMenu* menu = object.GetComponent<UIRemotePlayerPopupMenu>();
  if (!menu) menu = &object.AddComponent<UIRemotePlayerPopupMenu>();
  menu->lblPlayerName = UiKit::Label(object, "lblPlayerName");
  engine::GameObject& profile = UiKit::Empty(object, "cntProfile", false);
  Action(profile, "btnAddFriend", "UI_BTN_ADD_FRIEND", "AddFriend", 0, 100);
  menu->btnRemoveFriend = Action(profile, "btnRemoveFriend", "UI_BTN_REMOVE_FRIEND", "RemoveFriend", 0, 30);
  Action(profile, "btnPlayerCard", "UI_BTN_PLAYER_CARD", "ShowPlayerCard", 0, -40);
  Action(profile, "btnReport", "UI_BTN_REPORT", "ShowReportPopup", 0, -110);
  Action(profile, "btnCloseMenu", "UI_CLOSE", "Close", 0, -180);
  menu->cntProfile = profile;
  engine::GameObject& rename = UiKit::Empty(object, "cntChangeName", false);
  menu->nameInput = UiKit::Input(rename, "nameInput");
  // The first and the paid button both send ChangeName, so the method name alone does not tell
  // which was pressed. Only the paid one has a price label.
  menu->btnFirst = Action(rename, "btnFirst", "UI_BTN_CHANGE_NAME", "ChangeName", -150, -80);
  engine::GameObject& paid = Action(rename, "btnPaid", "UI_BTN_CHANGE_NAME", "ChangeName", 150, -80);
  menu->lblPrice = UiKit::Label(paid, "lblPrice");
  menu->btnPaid = paid;
  Action(rename, "btnClearInput", "UI_BTN_CLEAR", "ClearInput", 250, 0);
  Action(rename, "btnCloseRename", "UI_CLOSE", "Close", 0, -160);
  menu->cntChangeName = rename;
  // The error label and the success mark of the name change, when the scene made none.
  if (!menu->lblError) {
    ui::UILabel& error = UiKit::Label(rename, "lblNameError");
    error.gameObject().SetActive(false);
    menu->lblError = error;
  }
  // As with the error label, a mark that is already set is kept, so the menu does not end up with
  // two.
  if (!menu->okMark) menu->okMark = UiKit::Empty(rename, "okMark", false);
  engine::GameObject& report = UiKit::Empty(object, "cntReportPlayer", false);
  menu->lblReportTitle = UiKit::Label(report, "lblReportTitle");
  // Despite its name, lblReport holds the input field for the report's text; the heading is
  // lblReportTitle.
  menu->lblReport = UiKit::Input(report, "lblReport");
  Action(report, "btnSendReport", "UI_BTN_SEND_REPORT", "SendReport", 0, -80);
  menu->cntReportPlayer = report;
}

namespace {

// Builds the profile card as an outer object with the component and an inner container with
// everything visible.
void BuildProfilePanel(engine::GameObject& root) {
  engine::GameObject& object = UiKit::Empty(root, "ProfilePanel");
  UIProfilePanel& card = object.AddComponent<UIProfilePanel>();
  engine::GameObject& container = UiKit::Empty(object, "container");
  container.AddComponent<ui::UISprite>().SetDimensions(1280, 620);
  card.container = container;
  // The fade is placed on the container, so it covers the card's whole content.
  card.alpha = container.AddComponent<ui::TweenAlpha>();
  TabBar(container, "tabsStats", {{"btnTabSingleStats", "UI_TAB_SINGLESTATS"}, {"btnTabMultiStats", "UI_TAB_MULTISTATS"}});
  engine::GameObject& rankObject = At(UiKit::Empty(container, "rankModule"), -400, 150);
  UIRank& rank = rankObject.AddComponent<UIRank>();
  rank.lblLVL = UiKit::Label(rankObject, "lblLVL");
  rank.lblXP = UiKit::Label(rankObject, "lblXP");
  rank.lblPlayerName = UiKit::Label(rankObject, "lblRankName");
  rank.sprPrg = SpriteObject(rankObject, "sprPrg", "xp_bar", 300, 20).GetComponent<ui::UISprite>();
  card.rankModule = rank;
  card.lblPlayerScore = UiKit::Label(container, "lblPlayerScore");
  card.lblJoined = UiKit::Label(container, "lblJoined");
  card.lblCountry = UiKit::Label(container, "lblCountry");
  card.sprCountry = SpriteObject(container, "sprCountry", "", 40, 26).GetComponent<ui::UISprite>();
  card.btnEditName = Action(container, "btnEditName", "UI_BTN_CHANGE_NAME", "ShowEditPopup", -200, 200);
  // Both weapon slots are built alike; the name then decides whether the new item goes into
  // favWeapon1 or favWeapon2.
  for (const char* name : {"favWeapon1", "favWeapon2"}) {
    engine::GameObject& weapon = UiKit::Empty(container, name);
    UiKit::Label(weapon, "lblItemName");
    SpriteObject(weapon, "icon", "", 100, 50);
    (std::string_view(name) == "favWeapon1" ? card.favWeapon1 : card.favWeapon2) = weapon.AddComponent<UIStoreItem>();
  }
  engine::GameObject& rows = At(UiKit::Empty(container, "stats"), 200, 100);
  // Ten rows, 40 apart, run down from 0 to -360. With the parent at 100 the last one stands at
  // -260, still inside the container's 620 height, which reaches down to -310. More rows would
  // soon run past the edge.
  for (int i = 0; i < 10; ++i) {
    engine::GameObject& row = At(UiKit::Empty(rows, "stat" + std::to_string(i)), 0, -40.0f * i);
    UIProfileStatItem& item = row.AddComponent<UIProfileStatItem>();
    item.lblName = UiKit::Label(row, "lblName");
    item.lblValue = UiKit::Label(row, "lblValue");
    // Items are added from top to bottom, so an index in the list is also the row's number.
    card.items.emplace_back(item);
  }
  Action(container, "btnCloseProfile", "UI_CLOSE", "Close", 560, 280);
  // Hiding the container rather than the outer object leaves the UIProfilePanel component active
  // while the card is closed.
  container.SetActive(false);
}

// Builds the leaderboard window and gives it to the manager, which the close button calls
// directly.
void BuildLeaderboardPanel(engine::GameObject& root, LeaderboardManager& manager) {
  engine::GameObject& panel = UiKit::Empty(root, "LeaderboardPanel");
  panel.AddComponent<ui::UISprite>().SetDimensions(1280, 620);
  UILeaderboard& board = panel.AddComponent<UILeaderboard>();
  board.rowTemplate = kLeaderboardRow;
  TabBar(panel, "tabsLeaderboard",
         {{"btnTabLeaderGlobal", "UI_TAB_LEADERGLOBAL"}, {"btnTabLeaderCountry", "UI_TAB_LEADERCOUNTRY"},
          {"btnTabLeaderFriends", "UI_TAB_LEADERFRIENDS"}});
  List(panel, board, kLeaderboardRow);
  board.lblTitle = At(UiKit::Label(panel, "lblTitle").gameObject(), 0, 290).GetComponent<ui::UILabel>();
  board.lblWait = UiKit::Label(panel, "lblWait");
  board.lblExpire = UiKit::Label(panel, "lblExpire");
  board.icon = SpriteObject(panel, "icon", "165", 40, 40).GetComponent<ui::UISprite>();
  board.sprCountry = SpriteObject(panel, "sprCountry", "", 40, 26).GetComponent<ui::UISprite>();
  // From left to right the paging buttons are previous at -300, first at -100, mine at 100 and
  // next at 300; the order of the calls does not show this.
  Action(panel, "btnPageNext", "UI_BTN_NEXT", "ShowNext", 300, -280);
  Action(panel, "btnPagePrevious", "UI_BTN_PREVIOUS", "ShowPrevious", -300, -280);
  Action(panel, "btnPageFirst", "UI_BTN_FIRST", "ShowFirst", -100, -280);
  Action(panel, "btnPageMine", "UI_BTN_MINE", "ShowMine", 100, -280);
  // Closing goes through the manager instead of a method name. The Ref is tested because the
  // button may outlive the manager.
  At(UiKit::Button(panel, "btnCloseLeaderboard", LocMan::Get("UI_CLOSE"),
                   [ref = engine::Ref<LeaderboardManager>(&manager)] {
                     if (LeaderboardManager* m = ref.Get()) m->HideLeaderboard();
                   }),
     560, 280);
  // The manager must be given the board here: the panel is hidden on the next line, and the
  // manager's field is what links the two.
  manager.leaderboardMain = board;
  panel.SetActive(false);
}

// Builds the rate popup and the two FB popups, all hidden. Only the rate popup is stored in the
// social manager; the other two are left under the root with fixed names.
void BuildRatePopups(engine::GameObject& root, UISocialManager& social) {
  engine::GameObject& rate = UiKit::Empty(root, "PopupRate");
  UIRatePopup& popup = rate.AddComponent<UIRatePopup>();
  popup.lblTitle = UiKit::Label(rate, "lblTitle");
  popup.lblMessage = UiKit::Label(rate, "lblMessage");
  // The empty key leaves the button's own caption blank, and the text goes into a label added on
  // top, which the popup keeps so that it can set the wording itself.
  popup.lblRate13 = UiKit::Label(Action(rate, "btnRate13", "", "Rate13", -250, -150), "lblRate13");
  popup.lblRate45 = UiKit::Label(Action(rate, "btnRate45", "", "Rate45", 0, -150), "lblRate45");
  popup.lblLater = UiKit::Label(Action(rate, "btnLater", "", "Later", 250, -150), "lblLater");
  rate.SetActive(false);
  social.PopupRate = rate;
  // The share and like popups have the same layout, including both icons. What differs is the
  // object's name and CurrentPopup, which tells the component which of the two it serves.
  for (const auto kind : {PopupType::FB_SHARE, PopupType::FB_LIKE}) {
    engine::GameObject& object = UiKit::Empty(root, kind == PopupType::FB_SHARE ? "PopupFBShare" : "PopupFBLike");
    UIFBSharer& sharer = object.AddComponent<UIFBSharer>();
    sharer.CurrentPopup = kind;
    sharer.lblTitle = UiKit::Label(object, "lblTitle");
    sharer.lblMessage = UiKit::Label(object, "lblMessage");
    sharer.lblBtnPositive = UiKit::Label(Action(object, "btnPositive", "", "DoSocialAction", -150, -150), "lblBtnPositive");
    sharer.lblBtnLater = UiKit::Label(Action(object, "btnLater", "", "Later", 150, -150), "lblBtnLater");
    sharer.sprIconShare = SpriteObject(object, "sprIconShare", "share", 60, 60).GetComponent<ui::UISprite>();
    sharer.sprIconLike = SpriteObject(object, "sprIconLike", "like", 60, 60).GetComponent<ui::UISprite>();
    object.SetActive(false);
  }
}

}  // namespace

// Ties the social parts together: templates first, then the managers, then the panels that need
// them.
void BuildSocialPanels(engine::GameObject& root, MenuManager& menu) {
  // The lists and the chat below instantiate their templates by name, so registration has to come
  // before any of them.
  RegisterTemplates();
  // The managers get an object that is not placed under the menu's root.
  engine::GameObject& managers = engine::GameObject::Create("SocialManagers");
  SocialManager& social = managers.AddComponent<SocialManager>();
  managers.AddComponent<ChatManager>();
  LeaderboardManager& boards = managers.AddComponent<LeaderboardManager>();
  UISocialManager& links = managers.AddComponent<UISocialManager>();
  // A root without btnFBPage is accepted and leaves the link null.
  links.FBLikeButton = root.transform().Find("btnFBPage") ? &root.transform().Find("btnFBPage")->gameObject() : nullptr;

  engine::GameObject* friendsPanel = menu.mainFriendList.Get();
  // A friends panel the menu already has is filled in place. Otherwise a new one is made and
  // stored in the menu, so that both cases end with the menu holding the panel.
  if (!friendsPanel) {
    friendsPanel = &UiKit::Empty(root, "FriendsPanel", false);
    menu.mainFriendList = friendsPanel;
  }
  BuildFriendsPanel(*friendsPanel, social);

  engine::Transform* playerMenu = root.transform().Find("PlayerPopupMenu");
  // An existing PlayerPopupMenu is reused, and one is made only when the root has none.
  BuildPlayerMenu(playerMenu ? playerMenu->gameObject() : UiKit::Empty(root, "PlayerPopupMenu"));
  BuildProfilePanel(root);
  BuildLeaderboardPanel(root, boards);
  At(UiKit::Button(root, "btnLeaderboards", LocMan::Get("UI_BTN_LEADERBOARDS"),
                   [ref = engine::Ref<LeaderboardManager>(&boards)] {
                     if (LeaderboardManager* m = ref.Get()) m->ActivateMainLeaderboard();
                   }),
     -500, -280);
  // If no chat container is made, the menu is still built without it. The copy is named after its
  // template, so it can be found under the root by that name.
  if (engine::GameObject* chat = engine::Instantiate(kChatContainer, &root.transform())) chat->SetName(kChatContainer);
  BuildRatePopups(root, links);
}
