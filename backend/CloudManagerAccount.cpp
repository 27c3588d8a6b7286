/*
 * Runs the account requests of the manager: registration, password reset, deletion and the display
 * name. Each method returns at once when there is no client, otherwise opens the progress popup
 * and sends one request, and the rest of the work happens in its two handlers. The handlers are
 * wrapped in Guard, so an answer that arrives after the manager is gone changes nothing. They
 * share the held display name, the login state and the list of secrets with the rest of the
 * manager.
 */
#include "backend/CloudManager.h"

#include "backend/BackendFront.h"
#include "backend/CloudManagerShared.h"
#include "backend/TextFormat.h"
#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "core/text/PlayerName.h"
#include "core/widgets/UIRank.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "services/cloud/CloudClient.h"

#include <algorithm>
#include <atomic>
#include <memory>

using namespace cloud_manager_detail;

// Registration, password reset, deletion and the display name.

// ---- Registration, password reset, deletion ----

void CloudManager::RegisterNewAccount(const std::string& name, const std::string& email, const std::string& password) {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  ConfigureClient();
  // Stored before the request goes out, so the password is already known as a secret when an error
  // gets logged.
  secrets_.push_back(password);
  // The handlers copy name and email, because the reference parameters may be gone by the time the
  // answer arrives.
  client->Register(
      name, email, password, true,
      Guard<const services::LoginResult&>(
          [name, email](CloudManager& self, const services::LoginResult& result) {
            self.secrets_.clear();
            self.SetLoginType(LoginType::Login);
            self.DravekId = result.playerId;
            self.displayName = name;
            self.RememberEmailLogin(email, result);
            if (engine::GameObject* panel = self.AccountManager.Get()) panel->SetActive(false);
            self.SetNewAccount();
          }),
      Guard<const CloudError&>([name, email](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        self.Init();
        std::string text;
        switch (static_cast<CloudErrorCode>(error.code)) {
          case CloudErrorCode::InvalidEmailAddress:
            text = TextFormat::Format(LocMan::Get("UI_CREATE_ACC_ERR_EMAIL_WRONG"), {email});
            break;
          case CloudErrorCode::EmailAddressNotAvailable:
          case CloudErrorCode::DuplicateEmail:
            text = TextFormat::Format(LocMan::Get("UI_CREATE_ACC_ERR_EMAIL"), {email});
            break;
          case CloudErrorCode::InvalidUsername:
          case CloudErrorCode::UsernameNotAvailable:
            text = TextFormat::Format(LocMan::Get("UI_CREATE_ACC_ERR_USERNAME"), {name});
            break;
          case CloudErrorCode::InvalidPassword: text = LocMan::Get("UI_CREATE_ACC_ERR_PASS"); break;
          default: text = LocMan::Get("UI_CREATE_ACC_ERR_INVALID"); break;
        }
        // The panel gets a text chosen from the error code, while the error itself goes to
        // LogError. Init ran earlier to look the account panel up again if its reference was lost.
        self.ShowPanelError(text);
        self.LogError(error);
        // Cleared only after LogError, which still needs the password to keep it out of the log.
        self.secrets_.clear();
      }));
}

void CloudManager::ResetPassword(const std::string& email) {
  services::CloudClient* client = Client();
  if (!client) return;
  ConfigureClient();
  ShowProgressPopup();
  client->SendAccountRecoveryEmail(
      email,
      Guard<>([email](CloudManager& self) {
        self.ShowPanelError(TextFormat::Format(LocMan::Get("UI_FORGOT_PASS_SENT"), {email}));
        self.HideProgressPopup();
      }),
      Guard<const CloudError&>([email](CloudManager& self, const CloudError& error) {
        self.Init();
        // Only an unknown address gets its own text here; any other error just closes the popup.
        if (error.Is(CloudErrorCode::AccountNotFound))
          self.ShowPanelError(TextFormat::Format(LocMan::Get("UI_FORGOT_PASS_FAIL"), {email}));
        self.HideProgressPopup();
      }));
}

void CloudManager::DeleteAccount() {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  client->ExecuteFunction(
      "deleteMasterPlayerAccount", {{"dravekId", DravekId}}, true,
      Guard<const services::FunctionResult&>([](CloudManager& self, const services::FunctionResult&) {
        // The login is dropped only once the backend has confirmed the deletion; a failed call
        // leaves it untouched. The counter and flag are set before ClearLogin and the quit
        // routine, so the deletion is already on record while those run.
        ++self.accountDeletions_;
        self.accountDeleted_ = true;
        self.HideProgressPopup();
        self.ClearLogin();
        Notice(LocMan::Get("MSG_ACCOUNT_DELETED"), LocMan::Get("UI_TITLE_NOTICE"));
        self.StartCoroutine(self.AppQuit());
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.LogError(error);
        self.HideProgressPopup();
      }));
}

// ---- Display name ----

std::string CloudManager::GenerateRandomName() { return "Survivor" + Helpers::GetUnqiueIDShort(); }

std::string CloudManager::DisplayName() {
  if (displayName.empty()) {
    // Kept as the name update will send it (at most MAX_CHARS_NAME characters), so that the
    // answer reads as the same name and the first use costs no name change.
    displayName = PlayerName::Clean(GenerateRandomName());
    // The name is held before the request is sent, so a further call while the answer is pending
    // returns the same name and starts no second request.
    UpdatePlayerName(displayName);
  }
  return displayName;
}

void CloudManager::UpdatePlayerName(const std::string& requested) {
  services::CloudClient* client = Client();
  if (!client || requested.empty()) return;
  const std::string name = PlayerName::Clean(requested);
  ShowProgressPopup();
  client->UpdateUserTitleDisplayName(
      name,
      Guard<const std::string&>([name](CloudManager& self, const std::string& returned) {
        self.HideProgressPopup();
        // Compares the backend's answer, not the requested text, with the held name. An equal name
        // ends here: nothing is charged, the counter stays and nothing is pushed.
        if (returned == self.displayName) {
          Front().ShowNameError(name);
          return;
        }
        // Holds the number of changes made before this one. With 0 or 1 stored the change is free
        // and 1 or 2 is saved; with 2 stored it is charged and 3 is saved.
        const int changes = SaveManager::GetInt(SaveManager::SaveSettings::NAME_CHG_TIMES, 0);
        // The first two changes are free.
        if (changes > 1) {
          Front().ChargeNameChange(SaveManager::DefaultValues::NAME_CHANGE);
        }
        self.displayName = returned;
        SaveManager::SetInt(SaveManager::SaveSettings::NAME_CHG_TIMES, changes + 1);
        // The counter is what makes later changes paid: it goes to the backend now, not with
        // whatever push comes next, which may be after the player quits.
        self.SendUpdateToTheCloud();
        Front().RefreshStats();
        engine::Log::Info("Changed player name to: " + returned);
        // Rank widgets already on screen hold their own name text, so each one found is given the
        // new name directly.
        for (UIRank* rank : engine::FindObjectsOfType<UIRank>()) rank->SetPlayerName(returned);
        Front().ReconnectChat(self);
        self.GetUserAccountInfo(false);
        Front().ShowNameChanged();
      }),
      Guard<const CloudError&>([name](CloudManager& self, const CloudError&) {
        self.HideProgressPopup();
        engine::Log::Warning("Failed to change the name to: " + name);
        // A refusal leaves the held name and the change counter as they were, so a failed attempt
        // uses up no free change.
        Front().ShowNameError(name);
      }));
}
