#pragma once

#include "core/Singleton.h"
#include "services/ads/AdsListener.h"

#include <optional>
#include <string>

// Interstitials at a few moments, paced by a minimum interval and a chance from title data, and
// rewarded videos that pay gold or double the daily reward, over the ads service.
class AdsManager : public Singleton<AdsManager>, public services::ads::AdsListener {
 public:
  enum class RewardedResult { DAILY = 0, GAME_END = 1, MENU = 2 };
  enum class PlacementType { Rewarded = 0, Interstitial = 1, Banner = 2 };

  // Deployment settings.
  std::string androidGameId = "ashfang-android";
  std::string iosGameId = "ashfang-ios";
  std::string rewardedPlacement = "Rewarded_Android";
  std::string interstitialPlacement = "Interstitial_Android";

  RewardedResult currentResult = RewardedResult::GAME_END;

  void Start() override;

  void Init();
  std::string GetPlacementId(PlacementType type) const;
  void LoadAllAds();

  // An interstitial, unless the player bought no-ads; stamps the key with the game clock.
  void ShowVantorAd(const std::string& dateKey);
  // At least `amount` minutes (hours when inHours) of game clock since the date under the key.
  static bool ShouldShowAd(const std::string& dateKey, int amount, bool inHours);
  // The pacing of the menu start and of a match's death: the interval from "ad_show_time" and
  // the chance from "ad_show_chance" (percent, against a draw of 0..100).
  static bool ShouldShowPaced(const std::string& dateKey);
  static bool PassesChance(int chancePercent, int draw);

  void ShowRewardedAd(RewardedResult result);
  void ShowRewardedAdMenu();
  static void SaveLastDateAdShown(const std::string& dateKey);
  static void SaveLastDateIntersitialEndMission();
  void UIRewardVideoClick();
  void SaveVideoReward(int gold);
  // The gold a menu video pays: the title value "action_rew", or 3 when that is 0 or less.
  static int MenuVideoReward();

  // AdsListener
  void OnInitializationComplete() override;
  void OnInitializationFailed(int error, const std::string& message) override;
  void OnAdsAdLoaded(const std::string& placement) override;
  void OnAdsFailedToLoad(const std::string& placement, int error, const std::string& message) override;
  void OnAdsShowFailure(const std::string& placement, int error, const std::string& message) override;
  void OnAdsShowStart(const std::string& placement) override;
  void OnAdsShowClick(const std::string& placement) override;
  void OnAdsShowComplete(const std::string& placement, services::ads::ShowCompletionState state) override;

 private:
  static bool StartPopup(const std::optional<std::string>& noAds, const std::string& dateKey);
  static bool ShouldShow(const std::optional<std::string>& noAds);
  void AdNotAvailable();
  void MuteForVideo();
  void RestoreAudio();

  // The audio buses as they were before a rewarded video muted them.
  std::optional<bool> musicBefore_;
  std::optional<bool> sfxBefore_;
};
