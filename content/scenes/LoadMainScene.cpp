/*
 * Builds the start scene: the LoadMainScene component, the interface under the UiKit root, and a
 * separate object for the cloud and login components. PopupManager is created before the account
 * panel, because the panel's builder stores the finished object in popups.UserAccountObject. The
 * builder fills the panel's fields as it creates views and widgets, and it wires each button to
 * one method of that same UIUserAccountManager. The account panel ends up inactive, so it stays
 * out of sight until something activates its object.
 */
#include "backend/CloudManager.h"
#include "backend/LoginManager.h"
#include "backend/UIUserAccountManager.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/UiKit.h"
#include "core/LoadMainScene.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupWindow.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"

namespace {

// The click of a panel button runs one operation of the panel.
std::function<void()> On(UIUserAccountManager& panel, void (UIUserAccountManager::*operation)()) {
  // The callback outlives this call, so it holds a Ref instead of the plain reference. A click
  // does nothing when Get() returns null.
  return [ref = engine::Ref<UIUserAccountManager>(panel), operation] {
    if (UIUserAccountManager* p = ref.Get()) (p->*operation)();
  };
}

void BuildAccountPanel(engine::GameObject& root, PopupManager& popups) {
  engine::GameObject& object = UiKit::Empty(root, "AccountManager");
  UIUserAccountManager& panel = object.AddComponent<UIUserAccountManager>();
  popups.UserAccountObject = object;

  // The Login, Forgot and Create views share cont as parent, while Popup and WarnPopup hang beside
  // it on the outer object. Hiding cont therefore leaves the two messages unaffected.
  engine::GameObject& cont = UiKit::Empty(object, "cont");
  panel.cont = cont;

  engine::GameObject& login = UiKit::Empty(cont, "Login");
  panel.Login = login;
  panel.loginEmail = UiKit::Input(login, "loginEmail");
  panel.loginPass = UiKit::Input(login, "loginPass");
  UiKit::Button(login, "btnLogin", "LOG IN", On(panel, &UIUserAccountManager::TryLogin));
  UiKit::Button(login, "btnGuest", "PLAY AS GUEST", On(panel, &UIUserAccountManager::ShowGuestWarn));
  // This button and the Game Center one are kept in fields of the panel, unlike the other buttons,
  // so the panel can reach them after the build.
  panel.GoogleLogin = UiKit::Button(login, "btnGoogle", "GOOGLE", On(panel, &UIUserAccountManager::PlayGoogleLogin));
  panel.GameCenterLogin =
      UiKit::Button(login, "btnGameCenter", "GAME CENTER", On(panel, &UIUserAccountManager::PlayGCLogin));
  UiKit::Button(login, "btnToCreate", "CREATE ACCOUNT", On(panel, &UIUserAccountManager::ShowViewCreate));
  UiKit::Button(login, "btnToForgot", "FORGOT PASSWORD", On(panel, &UIUserAccountManager::ShowViewForgot));
  UiKit::Button(login, "btnSupport", "SUPPORT", On(panel, &UIUserAccountManager::Support));
  ui::UILabel& terms =
      UiKit::Label(login, "terms", "By playing you accept the [url=tos]Terms of Service[/url] and the "
                                   "[url=pp]Privacy Policy[/url]");
  // The box gives the text with its two url tags, tos and pp, an area of 600 by 60 to hit.
  terms.gameObject().AddComponent<ui::UIBoxCollider>().size = {600, 60, 0};
  panel.terms = terms;

  engine::GameObject& forgot = UiKit::Empty(cont, "Forgot", false);
  panel.Forgot = forgot;
  panel.forgotEmail = UiKit::Input(forgot, "forgotEmail");
  UiKit::Button(forgot, "btnReset", "SEND", On(panel, &UIUserAccountManager::TryResetPassword));
  UiKit::Button(forgot, "btnForgotBack", "BACK", On(panel, &UIUserAccountManager::ShowViewLogin));

  engine::GameObject& create = UiKit::Empty(cont, "Create", false);
  panel.Create = create;
  panel.createName = UiKit::Input(create, "createName");
  panel.createEmail = UiKit::Input(create, "createEmail");
  panel.createPass = UiKit::Input(create, "createPass");
  UiKit::Button(create, "btnRegister", "CREATE", On(panel, &UIUserAccountManager::TryRegister));
  UiKit::Button(create, "btnCreateBack", "BACK", On(panel, &UIUserAccountManager::ShowViewLogin));

  engine::GameObject& popup = UiKit::Empty(object, "Popup", false);
  panel.Popup = popup;
  panel.lblPopupMessage = UiKit::Label(popup, "lblPopupMessage");
  UiKit::Button(popup, "btnPopupClose", "OK", On(panel, &UIUserAccountManager::ClosePopup));

  // Guest play takes two steps: btnGuest calls ShowGuestWarn, and PlayGuest is bound to the PLAY
  // button of this warning. CANCEL shares ClosePopup with the OK button of the other message.
  engine::GameObject& warn = UiKit::Empty(object, "WarnPopup", false);
  panel.WarnPopup = warn;
  panel.lblPopupWarn = UiKit::Label(warn, "lblPopupWarn");
  UiKit::Button(warn, "btnPlayGuest", "PLAY", On(panel, &UIUserAccountManager::PlayGuest));
  UiKit::Button(warn, "btnWarnCancel", "CANCEL", On(panel, &UIUserAccountManager::ClosePopup));

  // Switching off the outer object last hides the whole tree with one call, and the views below
  // keep their own active state for when it is switched on again.
  object.SetActive(false);
}

}  // namespace

void BuildLoadMainScene(engine::Scene&) {
  engine::GameObject::Create("LoadMainScene").AddComponent<LoadMainScene>();

  engine::GameObject& root = UiKit::Root();
  UiKit::Label(root, "lblVer");
  UiKit::LoadingCircle(root);

  engine::GameObject& popupObject = UiKit::Empty(root, "PopupManager");
  PopupManager& popups = popupObject.AddComponent<PopupManager>();
  popups.PopupNotice = UiKit::Window(popupObject, "PopupNotice", false);
  // The last argument asks for a negative button as well, which PopupNotice above goes without.
  popups.ConnectionNotice = UiKit::Window(popupObject, "ConnectionNotice", true);
  BuildAccountPanel(root, popups);

  // Both components sit on one object created without a parent, so they don't depend on the
  // interface tree under root.
  engine::GameObject& cloud = engine::GameObject::Create("CloudManager");
  cloud.AddComponent<CloudManager>();
  cloud.AddComponent<LoginManager>();
}
