#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>
#include <string_view>

// The menu's links out of the game: the support e-mail, the social page and its one-time like
// reward, the rate popup, and the game-service hooks that nothing connects.
class UISocialManager : public Singleton<UISocialManager> {
 public:
  // Settings: the support address and the social page.
  static constexpr std::string_view SUPPORT_EMAIL_SETTING = "support_email";
  static constexpr std::string_view SOCIAL_PAGE_SETTING = "fb_page_url";
  static constexpr const char* LIKE_REWARD_KEY = "kw3_lajkowal_male_strony";
  static constexpr int startScore = 555;
  static constexpr std::string_view LEADERBOARD_IDS[] = {"total_kills", "total_headshots", "total_cash",
                                                         "total_missions"};

  engine::Ref<engine::GameObject> FBLikeButton;
  engine::Ref<engine::GameObject> PopupRate;
  bool FBLikeClicked = false;
  bool IsInitialized = false;

  static void RedirectToSupport();
  // The support mail's body: the diagnostic block, each piece escaped on its own. The device
  // appears only as a hash of its identifier.
  static std::string SupportBody();
  static std::string HashedDeviceId();
  void LoadFBPage();
  void ConnectFB();
  void SaveLikeReward();
  void InvokePopup();
  void CheckFBLikeButton();
  void ShowRatePopup();

  void InitGameServices();
  void ActionOAuthTokenLoaded(const std::string& token);
  void OnPlayerConnected();
  void OnPlayerDisconnected();
  void SubmitAchievements();
  void SubmitStats() {}
  void RedirectToRate() {}
};
