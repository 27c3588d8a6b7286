/*
 * Assembles a UI root with a visible loading panel and a popup manager, then an object outside
 * that root which carries the connection and matchmaking components. The interface is built first,
 * so the panel and the notice window already exist when the network components are added.
 */
#include "content/scenes/MultiplayerLobby.h"
#include "content/scenes/UiKit.h"
#include "engine/GameObject.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupWindow.h"
#include "frontend/UILoadingPanel.h"
#include "multiplayer/lobby/MatchmakeContinue.h"
#include "multiplayer/lobby/MatchmakingManager.h"
#include "multiplayer/NetworkManager.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIProgressBar.h"
#include "ui/UITexture.h"

void BuildMatchmakingScene(engine::Scene&) {
  // Does its work once per engine, so calling it again after the menu has done so changes nothing.
  InstallMultiplayerServices();
  engine::GameObject& root = UiKit::Root();

  // The loading screen stays up while the next room is found and its map loads.
  engine::GameObject& loading = UiKit::Empty(root, "LoadingPanel");
  UILoadingPanel& panel = loading.AddComponent<UILoadingPanel>();
  engine::GameObject& container = UiKit::Empty(loading, "container");
  container.AddComponent<ui::UIPanel>();
  panel.container = container;
  panel.texMissionImage = UiKit::Empty(container, "texMissionImage").AddComponent<ui::UITexture>();
  engine::GameObject& bar = UiKit::Empty(container, "prgLoading");
  panel.prgLoading = bar.AddComponent<ui::UIProgressBar>();
  panel.lblPercent = UiKit::Label(bar, "lblPercent");
  panel.lblStatus = UiKit::Label(container, "lblStatus");
  engine::GameObject& back = UiKit::Button(container, "btnBack", "BACK");
  // The back button starts hidden; the panel holds a reference through which it can be shown.
  back.SetActive(false);
  panel.btnBack = back;

  engine::GameObject& popupObject = UiKit::Empty(root, "PopupManager");
  PopupManager& popups = popupObject.AddComponent<PopupManager>();
  popups.PopupNotice = UiKit::Window(popupObject, "PopupNotice", false);

  engine::GameObject& managers = engine::GameObject::Create("NetworkManager");
  managers.AddComponent<NetworkManager>();
  managers.AddComponent<MatchmakingManager>();
  managers.AddComponent<MatchmakeContinue>();
  // Added last, as a further child of the root beside the loading panel.
  BuildConnectionIndicator(root);
}
