/*
 * Shows interstitial and rewarded ads through AdsService and pays out when a rewarded video ends.
 * The service calls back into this same object: initialization leads to loading, a show leads to a
 * failure or completion callback, and those reload the ads. currentResult carries the reason for a
 * rewarded video from the show request to the completion callback, so it must be set before Show.
 * The audio state saved before a daily or match-end video is put back by whichever callback ends
 * it. Interstitial pacing rests on dates kept in the save under a key the caller chooses.
 */
#include "store/AdsManager.h"

#include "backend/CloudManager.h"
#include "backend/TitleKeys.h"
#include "core/GameClock.h"
#include "core/GameHooks.h"
#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/player/UserInfo.h"
#include "core/settings/SettingsManager.h"
#include "core/text/LocMan.h"
#include "core/ThreadSafeRandom.h"
#include "engine/audio/AudioManager.h"
#include "engine/Log.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "services/ads/AdsService.h"
#include "store/StoreText.h"
#include "store/UIStore.h"

#include <random>

using services::ads::AdsService;
using services::ads::ShowCompletionState;

namespace {

// The message is ready-made text, while the title is a localization key looked up here. Nothing is
// shown while no popup hook is installed.
void Notice(const std::string& message, const std::string& titleKey) {
  if (const auto notice = GameHooks::Current().showPopupNotice)
    notice(GameHooks::POPUP_NOTICE, message, LocMan::Get(titleKey), true);
}

// Needs a live MenuManager; without one nothing is claimed.
void ClaimDaily(bool doubled) {
  if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->ClaimDailyRewards(doubled);
}

}  // namespace

void AdsManager::Start() { Init(); }

// Does nothing on an unsupported platform or once the service is initialized, so the show methods
// can call it freely as a retry. Loading waits for OnInitializationComplete.
void AdsManager::Init() {
  if (!AdsService::IsSupported() || AdsService::IsInitialized()) return;
  AdsService::Initialize(androidGameId, false, this);
}

std::string AdsManager::GetPlacementId(PlacementType type) const {
  switch (type) {
    case PlacementType::Rewarded: return rewardedPlacement;
    case PlacementType::Interstitial: return interstitialPlacement;
    default: return {};
  }
}

void AdsManager::LoadAllAds() {
  AdsService::Load(GetPlacementId(PlacementType::Interstitial), this);
  AdsService::Load(GetPlacementId(PlacementType::Rewarded), this);
}

bool AdsManager::StartPopup(const std::optional<std::string>& noAds, const std::string&) {
  Helpers::DebugLogWarning("StartPopup ad remote value setting: " + noAds.value_or(""));
  return ShouldShow(noAds);
}

// An absent or empty value counts as no purchase and leaves the cloud state alone. Any other value
// is first written to AdsActive, and "1" is the one that blocks the ad.
bool AdsManager::ShouldShow(const std::optional<std::string>& noAds) {
  if (!noAds || noAds->empty()) return true;
  if (CloudManager* cloud = CloudManager::Live()) cloud->AdsActive = noAds;
  if (*noAds == "1") {
    Helpers::DebugLogWarning("ShouldShow: the player has no ads");
    return false;
  }
  return true;
}

// A request made before the service is ready starts initialization and is dropped, without
// stamping the date, so it does not use up the interval.
void AdsManager::ShowVantorAd(const std::string& dateKey) {
  CloudManager* cloud = CloudManager::Live();
  if (!StartPopup(cloud ? cloud->AdsActive : std::nullopt, dateKey)) return;
  if (!AdsService::IsInitialized()) {
    Init();
    return;
  }
  // The date is stamped when the show is requested, not when it ends. An empty key means this ad
  // is not paced.
  if (!dateKey.empty()) SaveLastDateAdShown(dateKey);
  AdsService::Show(GetPlacementId(PlacementType::Interstitial), this);
}

// A missing or unreadable date becomes MinValue, so the elapsed time is huge and the ad is due.
// Fractions count: with an amount of 5 minutes, 4.9 is too early and exactly 5.0 passes. If the
// clock stands before the stored date, the elapsed time is negative and a positive amount is not
// reached.
bool AdsManager::ShouldShowAd(const std::string& dateKey, int amount, bool inHours) {
  const std::string stored = SaveManager::GetString(dateKey, "");
  const engine::DateTime last = engine::DateTime::Parse(stored).value_or(engine::DateTime::MinValue());
  const engine::TimeSpan elapsed = GameClock::Now() - last;
  const double passed = inHours ? elapsed.TotalHours() : elapsed.TotalMinutes();
  const bool show = passed >= amount;
  Helpers::DebugLogWarning(std::string(show ? "Will show intersitial at " : "Will NOT show intersitial at ") + dateKey);
  return show;
}

// The comparison includes equality: a chance of 30 passes for draws 0 to 30, and a chance of 100
// passes for every draw up to 100.
bool AdsManager::PassesChance(int chancePercent, int draw) { return chancePercent >= draw; }

// The interval is checked first, so no random number is drawn while it is still running.
bool AdsManager::ShouldShowPaced(const std::string& dateKey) {
  if (!ShouldShowAd(dateKey, static_cast<int>(TitleKeys::AdTime), false)) return false;
  std::uniform_int_distribution<int> draw(0, 100);
  return PassesChance(TitleKeys::AdChance, draw(ThreadSafeRandom::ThisThreadsRandom()));
}

// Remembers each bus's state before muting, so a player who had already turned music off does not
// get it back after the video. Call it once per show: a second call before RestoreAudio would
// record the muted state as the player's own.
void AdsManager::MuteForVideo() {
  musicBefore_ = engine::AudioManager::IsBusMuted(SettingsManager::SET_MUSIC);
  sfxBefore_ = engine::AudioManager::IsBusMuted(SettingsManager::SET_SFX);
  engine::AudioManager::SetBusMute(SettingsManager::SET_MUSIC, true);
  engine::AudioManager::SetBusMute(SettingsManager::SET_SFX, true);
}

// Safe to run after shows that muted nothing, such as interstitials and menu videos: the saved
// states are then empty and the buses stay as they are. Resetting them makes a repeated call do
// nothing.
void AdsManager::RestoreAudio() {
  if (musicBefore_) engine::AudioManager::SetBusMute(SettingsManager::SET_MUSIC, *musicBefore_);
  if (sfxBefore_) engine::AudioManager::SetBusMute(SettingsManager::SET_SFX, *sfxBefore_);
  musicBefore_.reset();
  sfxBefore_.reset();
}

void AdsManager::ShowRewardedAd(RewardedResult result) {
  currentResult = result;
  if (AdsService::IsInitialized()) {
    MuteForVideo();
    AdsService::Show(GetPlacementId(PlacementType::Rewarded), this);
    return;
  }
  Init();
  AdNotAvailable();
  // With no video to watch, the daily reward is still claimed, at its plain amount.
  if (result == RewardedResult::DAILY) ClaimDaily(false);
}

void AdsManager::ShowRewardedAdMenu() {
  currentResult = RewardedResult::MENU;
  if (AdsService::IsInitialized()) {
    AdsService::Show(GetPlacementId(PlacementType::Rewarded), this);
    return;
  }
  Init();
  AdNotAvailable();
}

// The text written here is read back by DateTime::Parse in ShouldShowAd, so the two formats must
// stay compatible. The cloud update is requested right away when a CloudManager is live.
void AdsManager::SaveLastDateAdShown(const std::string& dateKey) {
  SaveManager::SetString(dateKey, GameClock::Now().ToString());
  if (CloudManager* cloud = CloudManager::Live()) cloud->SendUpdateToTheCloud();
}

void AdsManager::SaveLastDateIntersitialEndMission() {
  SaveManager::SetString("last_intersitial_end_mission", GameClock::Now().ToString());
}

void AdsManager::UIRewardVideoClick() { AdNotAvailable(); }

void AdsManager::AdNotAvailable() { Notice(LocMan::Get("UI_MSG_NO_REWARDED_ADS_AVAIL"), "UI_TITLE_NOTICE"); }

// Credits the gold before refreshing the menu, so the refreshed stats include it, then tells the
// player the amount and reports the event if a handler is set.
void AdsManager::SaveVideoReward(int gold) {
  if (UserInfo* player = UIStore::Player()) player->AddCoinToInstance(CoinType::GOLD, gold);
  if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->RefreshStats();
  Notice(StoreText::Format(LocMan::Get("UI_MSG_AD_REWARD"), {Helpers::GetAmountColored(CoinType::GOLD, gold)}),
         "UI_TITLE_NOTICE");
  if (const auto& event = MenuServices::Current().designEvent) event("CompleteRewardedVideo", std::nullopt);
}

int AdsManager::MenuVideoReward() {
  const int gold = static_cast<int>(TitleKeys::CachedActionReward);
  return gold > 0 ? gold : 3;
}

// First point at which ads can be loaded; both placements are requested together so that either
// kind can be shown next.
void AdsManager::OnInitializationComplete() {
  Helpers::DebugLog("Init Success");
  LoadAllAds();
}

void AdsManager::OnInitializationFailed(int error, const std::string& message) {
  Helpers::DebugLog("Init Failed: [" + std::to_string(error) + "]: " + message);
}

void AdsManager::OnAdsAdLoaded(const std::string& placement) { Helpers::DebugLog("Load Success: " + placement); }

void AdsManager::OnAdsFailedToLoad(const std::string& placement, int error, const std::string& message) {
  Helpers::DebugLog("Load Failed: [" + std::to_string(error) + ":" + placement + "] " + message);
}

void AdsManager::OnAdsShowFailure(const std::string& placement, int error, const std::string& message) {
  Helpers::DebugLog("Show Failed: [" + std::to_string(error) + ":" + placement + "] " + message);
  // The buses muted for a rewarded video have to be released on this path too, or the game would
  // stay silent after a failed show.
  RestoreAudio();
  // A show uses up the loaded ad whatever its end; without a new load every later show fails.
  LoadAllAds();
}

void AdsManager::OnAdsShowStart(const std::string& placement) { Helpers::DebugLog("Show Start: " + placement); }

void AdsManager::OnAdsShowClick(const std::string& placement) { Helpers::DebugLog("Show Click: " + placement); }

// Audio is restored before the state is examined, so every outcome gets its sound back. A reward
// needs both the COMPLETED state and the rewarded placement; a finished interstitial stops at the
// placement check.
void AdsManager::OnAdsShowComplete(const std::string& placement, ShowCompletionState state) {
  Helpers::DebugLog("Show Complete: " + std::to_string(static_cast<int>(state)) + " " + placement);
  RestoreAudio();
  if (state == ShowCompletionState::SKIPPED) {
    Helpers::DebugLog("Ad Skipped");
    // The skipped ad is used up too: the next request needs a loaded one.
    LoadAllAds();
    return;
  }
  if (state != ShowCompletionState::COMPLETED) {
    if (state != ShowCompletionState::UNKNOWN) Helpers::DebugLog("Ad failed");
    return;
  }
  LoadAllAds();
  if (placement != GetPlacementId(PlacementType::Rewarded)) return;
  Helpers::DebugLog("Ad Finished. Rewarding player...");
  // MENU pays gold and DAILY claims the doubled reward; GAME_END, also the initial value of
  // currentResult, pays nothing here.
  switch (currentResult) {
    case RewardedResult::MENU: SaveVideoReward(MenuVideoReward()); break;
    case RewardedResult::DAILY: ClaimDaily(true); break;
    case RewardedResult::GAME_END: break;
  }
}
