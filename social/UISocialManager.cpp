/*
 * Sends the player out of the game, to the mail client or to a web page named in the settings, and
 * pays gold once for a like. The support path is static and builds its mail from settings and
 * device data. On the like path LoadFBPage marks the click and opens the page, while
 * SaveLikeReward pays behind a saved flag and schedules InvokePopup. The two sign-in hooks start a
 * platform login only while the init scene is running.
 */
#include "social/UISocialManager.h"

#include "backend/CloudManager.h"
#include "backend/TextFormat.h"
#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/items/CoinType.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "frontend/MenuManager.h"
#include "frontend/PopupManager.h"
#include "missions/LevelManager.h"
#include "social/Delayed.h"

#include <openssl/evp.h>

// The result is lowercase hex of a SHA-256 digest, or an empty string when the digest can't be
// computed.
std::string UISocialManager::HashedDeviceId() {
  const std::string id = engine::Application::deviceUniqueIdentifier();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(id.data(), id.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // The first 16 of the 32 digest bytes are used, which gives 32 characters; a byte of 0x3F
  // becomes "3f".
  for (unsigned int i = 0; i < length && i < 16; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

std::string UISocialManager::SupportBody() {
  // There may be no live cloud manager; the User ID line is then sent with nothing after its
  // label.
  const CloudManager* cloud = CloudManager::Live();
  const std::string pieces[] = {
      "\n \n \n \n \n \n",
      " -----DIAGNOSTIC INFORMATION----- \n",
      " OS: " + engine::Application::operatingSystem() + "\n",
      " Device: " + engine::Application::deviceModel() + "\n",
      " Device ID: " + HashedDeviceId() + "\n",
      " User ID: " + (cloud ? cloud->DravekId : std::string()) + "\n",
      " App version: " + engine::Application::version() + "\n",
      " ------------------------------------ \n",
  };
  std::string body;
  for (const auto& piece : pieces) body += Helpers::MyEscapeURL(piece);
  return body;
}

void UISocialManager::RedirectToSupport() {
  const std::string address = engine::Settings::GetString(SUPPORT_EMAIL_SETTING);
  if (address.empty()) {
    engine::Log::Warning("RedirectToSupport: no support address is set");
    return;
  }
  // SupportBody returns text that is already escaped, so only the address and the subject are
  // escaped here.
  Helpers::SendEmail(Helpers::MyEscapeURL(address), Helpers::MyEscapeURL(engine::Application::productName() + " SUPPORT"),
                     SupportBody());
}

void UISocialManager::LoadFBPage() {
  // The click counts even when no page is set and nothing opens.
  FBLikeClicked = true;
  const std::string page = engine::Settings::GetString(SOCIAL_PAGE_SETTING);
  if (!page.empty()) engine::Application::OpenURL(page);
}

void UISocialManager::ConnectFB() {
  SoundManagerWrapper::PlaySound("ShotgunUIClick", 1.0f);
  LoadFBPage();
}

void UISocialManager::SaveLikeReward() {
  // The saved flag makes this a one-time reward: a second call, also after a restart, changes
  // nothing.
  if (SaveManager::GetBool(LIKE_REWARD_KEY, false)) return;
  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  if (menu && menu->CurrentPlayer) menu->CurrentPlayer->AddCoinToInstance(CoinType::GOLD, SaveManager::DefaultValues::ACTION_REWARD);
  if (menu) menu->RefreshStats();
  SaveManager::SetBool(LIKE_REWARD_KEY, true);
  // The popup comes two seconds later, when this object may be gone. The lambda therefore holds a
  // Ref and asks it again instead of capturing a bare pointer.
  StartCoroutine(Delayed(2.0f, [self = engine::Ref<UISocialManager>(this)] {
    if (UISocialManager* s = self.Get()) s->InvokePopup();
  }));
  if (engine::GameObject* button = FBLikeButton.Get()) button->SetActive(false);
}

void UISocialManager::InvokePopup() {
  PopupManager* popups = engine::FindObjectOfType<PopupManager>();
  if (!popups) return;
  const std::string amount = ":gold:" + Helpers::GetAmountColored(CoinType::GOLD, SaveManager::DefaultValues::ACTION_REWARD);
  popups->ShowPopupNotice(PopupType::NOTICE, TextFormat::Format(LocMan::Get("UI_MSG_PURCHASE_COMPLETED"), {amount}),
                          LocMan::Get("UI_TITLE_NOTICE"), true);
}

// Shows the like button as long as the reward has not been paid, going by the same saved flag that
// SaveLikeReward sets.
void UISocialManager::CheckFBLikeButton() {
  if (engine::GameObject* button = FBLikeButton.Get()) button->SetActive(!SaveManager::GetBool(LIKE_REWARD_KEY, false));
}

void UISocialManager::ShowRatePopup() {
  if (engine::GameObject* popup = PopupRate.Get()) popup->SetActive(true);
}

void UISocialManager::InitGameServices() {
  if (!LevelManager::IsInitScene()) LevelManager::LoadInitScene();
}

// The token's text is not used; its arrival is only the signal to go on with a Google login.
void UISocialManager::ActionOAuthTokenLoaded(const std::string&) {
  if (!LevelManager::IsInitScene()) return;
  CloudManager* cloud = CloudManager::Live();
  if (!cloud) return;
  LoginType stored = LoginType::Login;
  const bool hasStored = cloud->GetLoginType(stored);
  // Either this session's choice or a stored one is enough. The stored value counts only when
  // GetLoginType reported one, because the variable starts with a placeholder.
  if (cloud->LoginChoice == LoginType::Google || (hasStored && stored == LoginType::Google)) cloud->LoginGooglePlayCoroutine();
}

void UISocialManager::OnPlayerConnected() {
  if (LevelManager::IsInitScene())
    if (CloudManager* cloud = CloudManager::Live()) {
      LoginType stored = LoginType::Login;
      const bool hasStored = cloud->GetLoginType(stored);
      if (cloud->LoginChoice == LoginType::GameCenter || (hasStored && stored == LoginType::GameCenter))
        cloud->LoginGameCenterCoroutine();
    }
  Helpers::DebugLogWarning("GameServices: Player Connected");
}

void UISocialManager::OnPlayerDisconnected() { Helpers::DebugLog("GameServices: Player Disconnected"); }

void UISocialManager::SubmitAchievements() {}
