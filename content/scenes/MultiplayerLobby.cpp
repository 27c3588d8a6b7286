/*
 * Builds the two multiplayer lobby panels, matchmaking and custom games, and connects the menu's
 * service hooks to the network and matchmaking managers. Both panels use the same component class
 * and are told apart by its View field; each fills only the fields its view needs and then
 * registers itself with MatchmakingManager. Clicks go through weak lookups to a component or
 * manager, and the hooks look up the current manager on each call. The hooks are therefore
 * installed once and keep working when a later scene brings new managers.
 */
#include "content/scenes/MultiplayerLobby.h"

#include "content/scenes/UiKit.h"
#include "core/player/RecordHooks.h"
#include "core/text/LocMan.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObscuredPrefs.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "missions/LevelManager.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/lobby/MatchmakingManager.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/lobby/Region.h"
#include "multiplayer/lobby/UIChooser.h"
#include "multiplayer/lobby/UIConnectionIndicator.h"
#include "multiplayer/lobby/UIGameModeItem.h"
#include "multiplayer/lobby/UIMultiplayerLobby.h"
#include "multiplayer/lobby/UIMultiplayerRoomItem.h"
#include "services/rooms/Regions.h"
#include "engine/Resources.h"
#include "ui/UIGrid.h"
#include "ui/UITools.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"

#include <functional>
#include <mutex>

namespace {

engine::GameObject& At(engine::GameObject& object, float x, float y) {
  object.transform().SetLocalPosition({x, y, 0});
  return object;
}

// Every sprite made here is 60 by 60, whatever its picture; a caller wanting another size must set
// it afterwards. Passing false for active creates it hidden.
ui::UISprite& Sprite(engine::GameObject& parent, const std::string& name, const std::string& sprite, bool active = true) {
  engine::GameObject& object = UiKit::Empty(parent, name, active);
  ui::UISprite& widget = object.AddComponent<ui::UISprite>();
  widget.SetSpriteName(sprite);
  widget.SetDimensions(60, 60);
  return widget;
}

// A button calling a handler of a component while it lives.
template <class T>
engine::GameObject& Call(engine::GameObject& parent, const std::string& name, const std::string& caption, T& target,
                         void (T::*handler)()) {
  // The Ref and the member pointer are copied into the closure, because target is only a reference
  // during this call. A click after the component is gone does nothing.
  return UiKit::Button(parent, name, caption, [ref = engine::Ref<T>(target), handler] {
    if (T* t = ref.Get()) (t->*handler)();
  });
}

UIGameModeItem& ModeButton(engine::GameObject& parent, const std::string& name, MultiplayerGameMode mode,
                           UIMultiplayerLobby* lobby) {
  engine::GameObject& object = UiKit::Button(parent, name, "");
  UIGameModeItem& item = object.AddComponent<UIGameModeItem>();
  item.GameMode = mode;
  // The lobby may be null, in which case the item simply has no parent lobby set.
  if (lobby) item.lobbyParent = *lobby;
  item.lblTitle = UiKit::Label(object, "lblTitle");
  item.sprIcon = Sprite(object, "sprIcon", std::string(MatchOptions::GAMEMODE_ICONS(mode)));
  item.sprHighlight = Sprite(object, "sprHighlight", "highlight");
  // The highlight stays active but fully transparent, so changing its alpha is enough to show it.
  // The lock and shade are instead created inactive and have to be activated.
  item.sprHighlight->SetAlpha(0.0f);
  item.sprLock = Sprite(object, "sprLock", "lock", false);
  item.sprShade = Sprite(object, "sprShade", "black", false);
  item.lblLvl = UiKit::Label(object, "lblLvl");
  item.lblLvl->gameObject().SetActive(false);
  return item;
}

}  // namespace

void BuildConnectionIndicator(engine::GameObject& parent) {
  // Created inactive and switched on at the end, once the icon and ping label are assigned, so
  // work done on activation does not meet empty references.
  engine::GameObject& object = At(UiKit::Empty(parent, "ConnectionIndicator", false), 600, 330);
  Sprite(object, "sprConnIcon", "wifi");
  UIConnectionIndicator& indicator = object.AddComponent<UIConnectionIndicator>();
  indicator.sprConnIcon = object.transform().Find("sprConnIcon")->gameObject().GetComponent<ui::UISprite>();
  indicator.lblPing = UiKit::Label(object, "lblPing");
  object.SetActive(true);
}

namespace {

void BuildMatchmakingPanel(engine::GameObject& window, MatchmakingManager& matchmaking) {
  engine::GameObject& object = UiKit::Empty(window, "MatchmakingPanel", false);
  UIMultiplayerLobby& lobby = object.AddComponent<UIMultiplayerLobby>();
  lobby.View = LobbyView::Matchmaking;
  using M = MultiplayerGameMode;
  // Five modes, 240 apart, fall at -480, -240, 0, 240 and 480. Adding a mode means changing the
  // start or the step to keep the row centred.
  float x = -480;
  for (const auto& [name, mode] : std::initializer_list<std::pair<const char*, M>>{
           {"btnModeSurvival", M::SURVIVAL_COOP_PVE},
           {"btnModeTeamSurvival", M::TEAM_SURVIVAL_PVE_PVP},
           {"btnModeDeathmatch", M::DEATHMATCH},
           {"btnModeTeamDeathmatch", M::TEAM_DEATHMATCH},
           {"btnModeCaptureTheFlag", M::CAPTURE_THE_FLAG}}) {
    // At hands back the button object, so the item is fetched from it again to get the pointer
    // that is stored.
    lobby.gameModes.emplace_back(At(ModeButton(object, name, mode, &lobby).gameObject(), x, 120).GetComponent<UIGameModeItem>());
    x += 240;
  }
  lobby.lblTitle = UiKit::Label(object, "lblTitle");
  lobby.lblDesc = UiKit::Label(object, "lblDesc");
  lobby.lblRegion = UiKit::Label(At(UiKit::Empty(object, "Region"), -400, 280), "lblRegion");
  lobby.lblCountPlayers = UiKit::Label(object, "lblCountPlayers");
  lobby.lblOnline = UiKit::Label(object, "lblOnline");
  engine::GameObject& play = At(Call(object, "btnPlay", LocMan::Get("UI_BTN_PLAY"), lobby, &UIMultiplayerLobby::Play), 400, -250);
  // The play button carries a mode item of its own for its lock, shade and level label. GameMode
  // and lobbyParent are not set here, unlike on the mode buttons.
  UIGameModeItem& playItem = play.AddComponent<UIGameModeItem>();
  playItem.sprLock = Sprite(play, "sprLock", "lock", false);
  playItem.sprShade = Sprite(play, "sprShade", "black", false);
  playItem.lblLvl = UiKit::Label(play, "lblLvl");
  playItem.lblLvl->gameObject().SetActive(false);
  lobby.btnPlay = playItem;
  Call(object, "btnRegion", LocMan::Get("UI_BTN_REGION"), lobby, &UIMultiplayerLobby::ShowRegionPopup);
  Call(object, "btnCustomGames", LocMan::Get("UI_BTN_CUSTOM_GAMES"), lobby, &UIMultiplayerLobby::ShowCustomPanel);
  Call(object, "btnHint", "?", lobby, &UIMultiplayerLobby::ShowHint);
  Call(object, "btnCloseLobby", LocMan::Get("UI_CLOSE"), lobby, &UIMultiplayerLobby::CloseLobby);
  BuildConnectionIndicator(object);
  matchmaking.matchmakingPanel = lobby;
}

constexpr const char* kRoomRow = "MultiplayerRoomItem";

// Template builder for one line of the room list. The join button targets the item on its own row,
// so each row made from the template joins its own room.
void RoomRowTemplate(engine::GameObject& row) {
  row.AddComponent<ui::UISprite>().SetDimensions(900, 70);
  UIMultiplayerRoomItem& item = row.AddComponent<UIMultiplayerRoomItem>();
  item.lblRoomName = UiKit::Label(row, "lblRoomName");
  item.lblPlayers = UiKit::Label(row, "lblPlayers");
  item.lblGameMode = UiKit::Label(row, "lblGameMode");
  item.mapIcon = UiKit::Empty(row, "mapIcon").AddComponent<ui::UITexture>();
  item.btnJoin = Call(row, "btnJoin", LocMan::Get("UI_BTN_JOIN"), item, &UIMultiplayerRoomItem::ClickJoinOrCreateRoom);
}

// Makes a left/right picker. Label, sprite and texture are all created whatever the type, so the
// chooser can present an entry as text, icon or picture.
UIChooser& Chooser(engine::GameObject& parent, const std::string& name, ChooserType type) {
  engine::GameObject& object = UiKit::Empty(parent, name);
  UIChooser& chooser = object.AddComponent<UIChooser>();
  chooser.Type = type;
  chooser.lblItemName = UiKit::Label(object, "lblItemName");
  chooser.sprItemIcon = Sprite(object, "sprItemIcon", "");
  chooser.texItem = UiKit::Empty(object, "texItem").AddComponent<ui::UITexture>();
  Call(object, "btnLeft", "<", chooser, &UIChooser::MoveLeft);
  Call(object, "btnRight", ">", chooser, &UIChooser::MoveRight);
  return chooser;
}

void BuildCustomPanel(engine::GameObject& window, MatchmakingManager& matchmaking) {
  engine::GameObject& object = UiKit::Empty(window, "CustomGamesPanel", false);
  UIMultiplayerLobby& lobby = object.AddComponent<UIMultiplayerLobby>();
  lobby.View = LobbyView::Custom;
  const engine::Ref<MatchmakingManager> manager(matchmaking);
  // Turns a view into a click handler, so the buttons below differ only in the view they name.
  // Both lambdas copy the Ref, since the handlers run long after this function has returned.
  const auto view = [manager](CustomLobbyView v) {
    return [manager, v] {
      if (MatchmakingManager* m = manager.Get()) m->ShowCustomLobbyView(v);
    };
  };

  // The room list is the only one of the four containers that starts active; find, create and
  // created start hidden. Buttons ask the manager to switch between them rather than toggling
  // containers directly.
  engine::GameObject& games = UiKit::Empty(object, "cntCustomGame");
  engine::GameObject& scroll = UiKit::Empty(games, "scrollRooms");
  lobby.panel = scroll.AddComponent<ui::UIPanel>();
  lobby.scrl = scroll.AddComponent<ui::UIScrollView>();
  engine::GameObject& gridObject = UiKit::Empty(scroll, "grid");
  ui::UIGrid& grid = gridObject.AddComponent<ui::UIGrid>();
  // Rows are 70 high, which leaves 10 between them.
  grid.cellHeight = 80;
  lobby.grid = grid;
  static std::once_flag once;
  // The panel is built again with each new menu, while the template needs registering only once
  // per process.
  std::call_once(once, [] { engine::Resources::RegisterTemplate(kRoomRow, RoomRowTemplate); });
  // The inactive row is kept as the list's pattern. If none is created, baseItem stays unset and
  // the panel is still completed.
  if (engine::GameObject* row = ui::UITools::AddChild(gridObject, kRoomRow)) {
    row->SetName("RoomItem");
    row->SetActive(false);
    lobby.baseItem = *row;
  }
  lobby.lblRoomListEmpty = UiKit::Label(games, "lblRoomListEmpty", LocMan::Get("UI_LBL_NO_ROOMS"));
  UiKit::Button(games, "btnShowFind", LocMan::Get("UI_BTN_FIND_GAME"), view(CustomLobbyView::Find));
  UiKit::Button(games, "btnShowCreate", LocMan::Get("UI_BTN_CREATE_GAME"), view(CustomLobbyView::Create));
  lobby.cntCustomGame = games;

  engine::GameObject& find = UiKit::Empty(object, "cntFindGame", false);
  lobby.findGame = UiKit::Input(find, "inputGameID");
  Call(find, "btnFindGame", LocMan::Get("UI_BTN_JOIN"), lobby, &UIMultiplayerLobby::FindAndJoinGame);
  UiKit::Button(find, "btnBackFind", LocMan::Get("UI_BACK"), view(CustomLobbyView::Games));
  lobby.cntFindGame = find;

  engine::GameObject& create = UiKit::Empty(object, "cntCreateGame", false);
  lobby.mapChooser = Chooser(create, "mapChooser", ChooserType::Map);
  lobby.gameModeChooser = Chooser(create, "gameModeChooser", ChooserType::GameMode);
  Call(create, "btnCreateGame", LocMan::Get("UI_BTN_CREATE_GAME"), lobby, &UIMultiplayerLobby::CreateCustomGame);
  UiKit::Button(create, "btnBackCreate", LocMan::Get("UI_BACK"), view(CustomLobbyView::Games));
  lobby.cntCreateGame = create;

  engine::GameObject& created = UiKit::Empty(object, "cntCreatedGame", false);
  lobby.lblGameID = UiKit::Label(created, "lblGameID");
  Call(created, "btnRejoinCreated", LocMan::Get("UI_BTN_START_GAME"), lobby, &UIMultiplayerLobby::ReJoinCreatedRoom);
  lobby.cntCreatedGame = created;

  Call(object, "btnCloseCustom", LocMan::Get("UI_CLOSE"), lobby, &UIMultiplayerLobby::CloseLobby);
  matchmaking.customGames = lobby;
}

// Held by the engine's service store rather than in a static variable, so the flag belongs to the
// same engine whose hooks were filled.
struct MultiplayerServicesInstalled {
  bool done = false;
};

}  // namespace

void InstallMultiplayerServices() {
  MultiplayerServicesInstalled& installed = engine::Engine::Current().Service<MultiplayerServicesInstalled>();
  // Both scene builders call this function. Without the guard a second call would wrap
  // connectServices around itself, and one connect request would then call Connect twice.
  if (installed.done) return;
  installed.done = true;
  MenuServices& services = MenuServices::Current();
  // Copied before the hook is replaced and captured by value, so whatever was installed earlier
  // still runs, and runs first. This hook is chained instead of filled because both actions have
  // to happen.
  std::function<void(engine::GameObject*)> previous = services.connectServices;
  services.connectServices = [previous](engine::GameObject* friends) {
    if (previous) previous(friends);
    // Cleared before Connect, so the flag is already false when the connection starts.
    NetworkManager::IsNextGame = false;
    if (NetworkManager* network = NetworkManager::Instance()) network->Connect();
  };
  // A hook someone else has filled already stays theirs.
  const auto fill = [](auto& hook, auto value) {
    // The value parameter is auto because each lambda has its own type; it is moved in only when
    // the hook tests as empty.
    if (!hook) hook = std::move(value);
  };
  fill(services.wasDisconnected, [] { return NetworkManager::WasDisconnected(); });
  fill(services.lastRoomId, [] { return NetworkManager::LastRoomID; });
  fill(services.showLobby, [] {
    MenuManager* menu = MenuManager::Instance();
    // The show/hide call is made only while the window is closed, so asking for the lobby never
    // calls it on an open one. The view is then selected whether or not a menu was found.
    if (menu && menu->MultiplayerLobbyWindow && !menu->MultiplayerLobbyWindow->activeSelf())
      menu->ShowHideMultiplayerLobbyPanel();
    if (MatchmakingManager* matchmaking = MatchmakingManager::Instance()) matchmaking->ShowLobbyView(LobbyView::Matchmaking);
  });
  // The hook takes a plain int and the cast does not check it, so callers must pass the number of
  // an existing CustomLobbyView.
  fill(services.showCustomLobbyView, [](int view) {
    if (MatchmakingManager* matchmaking = MatchmakingManager::Instance())
      matchmaking->ShowCustomLobbyView(static_cast<CustomLobbyView>(view));
  });
  fill(services.reconnectRegion, [](int region) {
    if (NetworkManager* network = NetworkManager::Instance()) network->ChangeRegion(region);
  });
  // Gives -1 when there is no network manager, so callers must handle that before using the result
  // as a region.
  fill(services.currentRegion, [] {
    NetworkManager* network = NetworkManager::Instance();
    return network ? network->GetCurrentRegionEnum() : -1;
  });
  fill(services.regionKey, [](int region) { return std::string(Region::KeyOf(region).value_or("")); });
  fill(services.rejoinLastRoom, [] {
    if (MatchmakingManager* matchmaking = MatchmakingManager::Instance()) matchmaking->ReJoinLastRoom();
  });
  fill(services.isNextGame, [] { return NetworkManager::IsNextGame; });
  fill(services.leaveNetworkGame, [] {
    if (NetworkManager* network = NetworkManager::Instance()) network->LeaveGame();
  });
  // The stored last error is deleted even when there is no manager to mark as exiting.
  fill(services.setExiting, [] {
    if (NetworkManager* network = NetworkManager::Instance()) network->IsExiting = true;
    engine::ObscuredPrefs::DeleteKey(NetworkManager::NETWORK_LAST_ERR);
  });
  // Reads the whole set of hooks, changes one and writes the set back. Passing a fresh Hooks
  // object to Set would drop those already installed.
  RecordHooks::Hooks records = RecordHooks::Get();
  records.setMatchmakingLevel = [](int level) { MatchmakingManager::MatchmakingFactorLVL = level; };
  RecordHooks::Set(std::move(records));
}

void BuildMultiplayerLobby(engine::GameObject& root, MenuManager& menu) {
  InstallMultiplayerServices();
  engine::GameObject& managers = UiKit::Empty(root, "NetworkManager");
  managers.AddComponent<NetworkManager>();
  // The manager must exist before the panels are built, because each panel stores itself in it at
  // the end.
  MatchmakingManager& matchmaking = managers.AddComponent<MatchmakingManager>();
  engine::GameObject* window = menu.MultiplayerLobbyWindow.Get();
  // The menu's own window is preferred. If it has none, a hidden one is made under the root so
  // both panels still have a parent.
  if (!window) window = &UiKit::Empty(root, "MultiplayerLobbyWindow", false);
  BuildMatchmakingPanel(*window, matchmaking);
  BuildCustomPanel(*window, matchmaking);
}
