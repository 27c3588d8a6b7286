/*
 * Turns the account panel's button messages into requests to the live CloudManager. Messages maps
 * message names to handlers, ShowView switches between the three forms, and the Try handlers read
 * the input fields, check them and send the login, registration or reset. Those handlers and the
 * Play ones set LoginChoice before they start a request, while the Continue ones resend the
 * current field contents and leave LoginChoice as it was. Scene references go through null checks,
 * so an unassigned object or label is skipped and an unassigned input reads as empty text.
 */
#include "backend/UIUserAccountManager.h"

#include "backend/BackendFront.h"
#include "core/text/PlayerName.h"
#include "backend/CloudManager.h"
#include "backend/LoginManager.h"
#include "backend/TextFormat.h"
#include "core/text/LocMan.h"
#include "services/cloud/CloudClient.h"
#include "core/save/SaveManager.h"
#include "core/settings/SettingsManager.h"
#include "core/SoundManagerWrapper.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "ui/Markup.h"
#include "ui/UICamera.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"

namespace {

// Text made only of whitespace comes back empty, so a field filled with spaces fails the same
// empty checks as an untouched one.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Passwords are trimmed here as well, so spaces around a typed password are never sent.
std::string Value(const engine::Ref<ui::UIInput>& input) {
  const ui::UIInput* field = input.Get();
  return field ? Trim(field->value()) : std::string();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Names are measured in characters, not bytes.
std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "Żak" is four bytes
  // but three characters.
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// Takes a lead byte together with its continuation bytes, so the cut never splits a character: two
// characters of "Żak" give the three bytes of "Ża". Shorter text comes back whole.
std::string FirstChars(std::string_view text, std::size_t chars) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size() && n < chars; ++n) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(text.substr(0, i));
}

// A missing client counts as no session, so TryLogin and TryRegister go on in that case.
bool HasSession() {
  const services::CloudClient* client = CloudManager::Client();
  return client && client->HasSession();
}

}  // namespace

const engine::MessageTable* UIUserAccountManager::Messages() const {
  // Built on the first call and shared by all instances. A handler that is to be reached by its
  // name needs an entry here.
  static const auto table = engine::MessageTable::Of<UIUserAccountManager>({
      {"ShowViewLogin", &UIUserAccountManager::ShowViewLogin},
      {"ShowViewForgot", &UIUserAccountManager::ShowViewForgot},
      {"ShowViewCreate", &UIUserAccountManager::ShowViewCreate},
      {"ShowUrl", &UIUserAccountManager::ShowUrl},
      {"Support", &UIUserAccountManager::Support},
      {"Open", &UIUserAccountManager::Open},
      {"CloseSelf", &UIUserAccountManager::CloseSelf},
      {"ClosePopup", &UIUserAccountManager::ClosePopup},
      {"ShowGuestWarn", &UIUserAccountManager::ShowGuestWarn},
      {"PlayGuest", &UIUserAccountManager::PlayGuest},
      {"PlayGoogleLogin", &UIUserAccountManager::PlayGoogleLogin},
      {"PlayGCLogin", &UIUserAccountManager::PlayGCLogin},
      {"TryLogin", &UIUserAccountManager::TryLogin},
      {"ContinueLogin", &UIUserAccountManager::ContinueLogin},
      {"TryRegister", &UIUserAccountManager::TryRegister},
      {"ContinueRegister", &UIUserAccountManager::ContinueRegister},
      {"TryResetPassword", &UIUserAccountManager::TryResetPassword},
  });
  return &table;
}

void UIUserAccountManager::OnEnable() {
  SetShown(GoogleLogin, true);
  SetShown(GameCenterLogin, false);
}

void UIUserAccountManager::Start() { SettingsManager::SetButtonPressEffect(); }

// Exactly one of the three views matches, so showing one form also hides the other two.
void UIUserAccountManager::ShowView(View view) {
  CurrentView = view;
  SetShown(Login, view == View::Login);
  SetShown(Forgot, view == View::Forgot);
  SetShown(Create, view == View::Create);
}

void UIUserAccountManager::ShowUrl() {
  const ui::UILabel* label = terms.Get();
  if (!label) return;
  // The label reports which link lies under the last touch; a touch elsewhere matches neither name
  // and opens nothing.
  const std::string link = label->GetUrlAtScreenPosition(ui::UICamera::lastTouchPosition());
  if (link == "tos") engine::Application::OpenURL(SaveManager::DefaultValues::TOS_URL());
  if (link == "pp") engine::Application::OpenURL(SaveManager::DefaultValues::PP_URL());
}

void UIUserAccountManager::Support() { BackendFront::Current().RedirectToSupport(); }

void UIUserAccountManager::Open() { SetShown(cont, true); }

void UIUserAccountManager::CloseSelf() { gameObject().SetActive(false); }

void UIUserAccountManager::ClosePopup() {
  SoundManagerWrapper::PlayClickSound();
  // Both popups are closed together, so one handler serves the error message and the guest
  // warning.
  SetShown(Popup, false);
  SetShown(WarnPopup, false);
}

void UIUserAccountManager::ShowError(const std::string& text) {
  SoundManagerWrapper::PlayClickSound();
  SetShown(Popup, true);
  if (ui::UILabel* label = lblPopupMessage.Get()) label->SetText(text);
}

void UIUserAccountManager::ShowGuestWarn() {
  SoundManagerWrapper::PlayClickSound();
  SetShown(WarnPopup, true);
  if (ui::UILabel* label = lblPopupWarn.Get()) label->SetText(LocMan::Get("UI_CREATE_ACC_GUEST_WARN"));
}

void UIUserAccountManager::PlayGuest() {
  SoundManagerWrapper::PlayClickSound();
  SetShown(WarnPopup, false);
  BackendFront::Current().SendDesignEvent("PlayGuest");
  CloudManager* cloud = CloudManager::Live();
  if (!cloud) return;
  // The choice is stored before the login starts, so it is already in place for whatever the
  // request triggers.
  cloud->LoginChoice = LoginType::Guest;
  cloud->LoginAsGuest();
}

void UIUserAccountManager::PlayGoogleLogin() {
  CloudManager* cloud = CloudManager::Live();
  if (!cloud) return;
  cloud->LoginChoice = LoginType::Google;
  SoundManagerWrapper::PlayClickSound();
  BackendFront::Current().SendDesignEvent("PlayGoogleGameServices");
  // Without a server auth code the platform sign-in has to run first, through the scene's
  // LoginManager; with one, the cloud login can start directly.
  if (cloud->ServerAuthCode.empty()) {
    if (LoginManager* login = engine::FindObjectOfType<LoginManager>()) login->AuthenticatePGS();
  } else {
    cloud->LoginGooglePlayCoroutine();
  }
}

void UIUserAccountManager::PlayGCLogin() {
  CloudManager* cloud = CloudManager::Live();
  if (!cloud) return;
  cloud->LoginChoice = LoginType::GameCenter;
  SoundManagerWrapper::PlayClickSound();
  BackendFront::Current().SendDesignEvent("PlayGameCenter");
  // Same split as for Google, decided here by whether a Game Center player ID is already known.
  if (cloud->GCPlayerID.empty()) {
    if (LoginManager* login = engine::FindObjectOfType<LoginManager>()) login->LoginGC();
  } else {
    cloud->LoginGameCenterCoroutine();
  }
}

void UIUserAccountManager::TryLogin() {
  SoundManagerWrapper::PlayClickSound();
  CloudManager* cloud = CloudManager::Live();
  // An existing session ends the attempt after the click sound, with no message to the player.
  if (!cloud || HasSession()) return;
  const std::string email = Value(loginEmail);
  const std::string password = Value(loginPass);
  if (email.empty() || password.empty()) return;
  cloud->LoginChoice = LoginType::Login;
  cloud->LoginUsingEmail(email, password, false);
}

// Reads the fields anew instead of keeping what TryLogin sent, so edits made in between are used.
// The session and empty-field checks are not repeated.
void UIUserAccountManager::ContinueLogin() {
  if (CloudManager* cloud = CloudManager::Live()) cloud->LoginUsingEmail(Value(loginEmail), Value(loginPass), false);
}

void UIUserAccountManager::TryRegister() {
  SoundManagerWrapper::PlayClickSound();
  CloudManager* cloud = CloudManager::Live();
  if (!cloud || HasSession()) return;
  const std::string typedName = Value(createName);
  const std::string email = Value(createEmail);
  const std::string password = Value(createPass);
  if (typedName.empty() || password.empty() || email.empty()) return;
  // The only check of the address made here is that it contains an @.
  if (email.find('@') == std::string::npos) {
    ShowError(TextFormat::Format(LocMan::Get("UI_CREATE_ACC_ERR_EMAIL_WRONG"), {email}));
    return;
  }
  // Counts characters, so seven accented letters are long enough however many bytes they take.
  if (CharCount(password) < 7) {
    ShowError(LocMan::Get("UI_CREATE_ACC_ERR_PASS_SHORT"));
    return;
  }
  // Markup is removed before the name is measured, so symbols do not count toward its length. A
  // name that was nothing but markup ends here silently.
  const std::string name = ui::Markup::StripSymbols(typedName);
  if (name.empty()) return;
  const int maxChars = SaveManager::DefaultValues::MAX_CHARS_NAME;
  if (CharCount(name) > static_cast<std::size_t>(maxChars)) {
    // The field is cut to the longest allowed name, but nothing is sent: the player sees the
    // shortened name and has to submit again.
    if (ui::UIInput* input = createName.Get()) input->SetValue(FirstChars(name, static_cast<std::size_t>(maxChars)));
    ShowError(LocMan::Get("UI_MSG_NAME_TOO_LONG"));
    return;
  }
  if (CharCount(name) < 3) {
    ShowError(LocMan::Get("UI_MSG_NAME_TOO_SHORT"));
    return;
  }
  // At least three characters are certain by now. A name whose first three parse as a whole number
  // is refused, so "123abc" fails on "123".
  if (engine::Culture::Current().ParseInt(FirstChars(name, 3))) {
    ShowError(LocMan::Get("UI_MSG_NAME_NUMBERS"));
    return;
  }
  if (!PlayerName::IsValid(name)) {
    BackendFront::Current().ShowPopupNotice(BackendFront::POPUP_NOTICE,
                                            TextFormat::Format(LocMan::Get("UI_MSG_NAME_INVALID"), {name}),
                                            LocMan::Get("UI_TITLE_ERROR"), true);
    return;
  }
  // The cleaned name goes into the field first and is read back for the request, so the player
  // sees the name that is sent and ContinueRegister later picks up the same one.
  if (ui::UIInput* input = createName.Get()) input->SetValue(PlayerName::Clean(name));
  cloud->LoginChoice = LoginType::Login;
  BackendFront::Current().SendDesignEvent("RegisterChosen");
  cloud->RegisterNewAccount(Value(createName), email, password);
}

void UIUserAccountManager::ContinueRegister() {
  if (CloudManager* cloud = CloudManager::Live())
    cloud->RegisterNewAccount(Value(createName), Value(createEmail), Value(createPass));
}

void UIUserAccountManager::TryResetPassword() {
  CloudManager* cloud = CloudManager::Live();
  if (!cloud) return;
  // Set before the address is checked, so the choice changes even when an empty field stops the
  // request.
  cloud->LoginChoice = LoginType::Login;
  SoundManagerWrapper::PlayClickSound();
  const std::string email = Value(forgotEmail);
  if (email.empty()) return;
  cloud->ResetPassword(email);
}
