#include "backend/DeleteAccount.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "frontend/MenuManager.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupWindow.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"

void BuildMainMenuScene(engine::Scene&) {
  engine::GameObject& root = UiKit::Root();
  MenuManager& menu = engine::GameObject::Create("MenuManager").AddComponent<MenuManager>();
  menu.lblPlayerName = UiKit::Label(root, "lblPlayerName");
  UiKit::LoadingCircle(root);
  // The store's and achievements' currency texts.
  if (engine::GameObject* texts = engine::Instantiate("HUDManager", &root.transform())) texts->SetName("HUDManager");

  engine::GameObject& popupObject = UiKit::Empty(root, "PopupManager");
  PopupManager& popups = popupObject.AddComponent<PopupManager>();
  popups.PopupNotice = UiKit::Window(popupObject, "PopupNotice", false);
  popups.ConnectionNotice = UiKit::Window(popupObject, "ConnectionNotice", true);

  engine::GameObject& deletion = UiKit::Empty(popupObject, "DeleteAccount");
  DeleteAccount& deleteAccount = deletion.AddComponent<DeleteAccount>();
  deleteAccount.answer = UiKit::Input(deletion, "answer");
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

  engine::GameObject& playerMenu = UiKit::Empty(root, "PlayerPopupMenu");
  UIRemotePlayerPopupMenu& player = playerMenu.AddComponent<UIRemotePlayerPopupMenu>();
  ui::UILabel& error = UiKit::Label(playerMenu, "lblNameError");
  error.gameObject().SetActive(false);
  player.lblError = error;
  engine::GameObject& ok = UiKit::Empty(playerMenu, "okMark", false);
  player.okMark = ok;
}
