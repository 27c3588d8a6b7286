#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"

#include <string>

namespace ui {
class UIInput;
class UILabel;
}  // namespace ui

// The first scene's account panel: log in with e-mail and password, create an e-mail account,
// ask for a password-reset mail, play as a guest, or sign in with a platform's game services.
// The backend client opens it when no login is stored and carries out its requests.
class UIUserAccountManager : public Singleton<UIUserAccountManager> {
 public:
  enum class View { Login = 0, Forgot = 1, Create = 2 };

  View CurrentView = View::Login;
  engine::Ref<engine::GameObject> cont;
  engine::Ref<engine::GameObject> GoogleLogin;
  engine::Ref<engine::GameObject> GameCenterLogin;
  engine::Ref<engine::GameObject> Login;
  engine::Ref<engine::GameObject> Forgot;
  engine::Ref<engine::GameObject> Create;
  engine::Ref<engine::GameObject> Popup;
  engine::Ref<ui::UILabel> lblPopupMessage;
  engine::Ref<engine::GameObject> WarnPopup;
  engine::Ref<ui::UILabel> lblPopupWarn;
  engine::Ref<ui::UIInput> loginEmail;
  engine::Ref<ui::UIInput> loginPass;
  engine::Ref<ui::UIInput> createName;
  engine::Ref<ui::UIInput> createEmail;
  engine::Ref<ui::UIInput> createPass;
  engine::Ref<ui::UIInput> forgotEmail;
  engine::Ref<ui::UILabel> terms;

  void ShowView(View view);
  void ShowViewLogin() { ShowView(View::Login); }
  void ShowViewForgot() { ShowView(View::Forgot); }
  void ShowViewCreate() { ShowView(View::Create); }
  void ShowUrl();
  void Support();
  void Open();
  void CloseSelf();
  void ClosePopup();
  void ShowError(const std::string& text);
  void ShowGuestWarn();
  void PlayGuest();
  void PlayGoogleLogin();
  void PlayGCLogin();
  void TryLogin();
  void ContinueLogin();
  void TryRegister();
  void ContinueRegister();
  void TryResetPassword();

  void OnEnable() override;
  void Start() override;
  const engine::MessageTable* Messages() const override;
};
