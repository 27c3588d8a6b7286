/*
 * Turns a board type into at most one backend request, passing the panel's game object along as
 * the target. ShowLeaderboard takes the start position and the around-player switch from the
 * active panel, which falls back to the main one. GetLeaderboardWithFriends works apart from this,
 * on entries that have already arrived.
 */
#include "social/LeaderboardManager.h"

#include "backend/CloudManager.h"
#include "core/SoundManagerWrapper.h"
#include "engine/GameObject.h"
#include "frontend/MenuManager.h"
#include "social/CountryManager.h"
#include "social/SocialManager.h"
#include "social/UILeaderboard.h"

namespace {

void SwitchPanel(UILeaderboard* board) {
  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  if (board && menu) menu->ShowHideStorePanel(&board->gameObject(), false);
}

}  // namespace

void LeaderboardManager::ActivateMainLeaderboard() {
  ActiveLeaderBoardObj = leaderboardMain;
  SwitchPanel(ActiveLeaderBoardObj.Get());
}

void LeaderboardManager::HideLeaderboard() {
  SoundManagerWrapper::PlayClickSound();
  SwitchPanel(ActiveLeaderBoardObj.Get());
}

// Each country has a statistic of its own: with "us" stored, "ps" becomes "ps_us".
std::string LeaderboardManager::GetCountryPrefix(std::string_view statName) {
  return std::string(statName) + "_" + CountryManager::GetCountry();
}

void LeaderboardManager::ShowLeaderboard(int type) {
  if (!ActiveLeaderBoardObj) ActiveLeaderBoardObj = leaderboardMain;
  UILeaderboard* board = ActiveLeaderBoardObj.Get();
  if (!board) return;
  board->Type = static_cast<UILeaderboard::LeaderboardType>(type);
  const int start = board->CurrentPos;
  CloudManager* cloud = CloudManager::Live();
  const engine::Ref<engine::GameObject> target(&board->gameObject());
  const std::string stat(STAT_MAIN);
  switch (board->Type) {
    case UILeaderboard::LeaderboardType::Friends:
      if (cloud) {
        if (board->ShowMyPos) cloud->GetFriendLeaderboardAroundPlayer(target, stat, start, MAX_RESULTS);
        else cloud->GetFriendLeaderboard(target, stat, start, MAX_RESULTS);
      }
      break;
    case UILeaderboard::LeaderboardType::Country:
      // The statistic's name is built from the stored country, so without one the panel is emptied
      // and no request goes out.
      if (!CountryManager::HasCountry()) {
        board->SetEmpty();
      } else if (cloud) {
        if (board->ShowMyPos) cloud->GetLeaderboardAroundPlayer(target, GetCountryPrefix(stat), start, MAX_RESULTS);
        else cloud->GetLeaderboard(target, GetCountryPrefix(stat), start, MAX_RESULTS);
      }
      break;
    case UILeaderboard::LeaderboardType::Global:
      if (cloud) {
        if (board->ShowMyPos) cloud->GetLeaderboardAroundPlayer(target, stat, start, MAX_RESULTS);
        else cloud->GetLeaderboard(target, stat, start, MAX_RESULTS);
      }
      break;
    default:
      break;
  }
  // The switch holds for one call only: it is cleared even when no request was sent, and the next
  // call lists from CurrentPos again unless it is set anew.
  board->ShowMyPos = false;
}

std::vector<services::LeaderboardEntry> LeaderboardManager::GetLeaderboardWithFriends(
    const std::vector<services::LeaderboardEntry>& entries) {
  const SocialManager* social = engine::FindObjectOfType<SocialManager>();
  const CloudManager* cloud = CloudManager::Live();
  std::vector<services::LeaderboardEntry> kept;
  for (const auto& entry : entries) {
    // An empty own id must match nothing, or entries without an id would be taken for the
    // player's.
    const bool mine = cloud && !cloud->DravekId.empty() && entry.playerId == cloud->DravekId;
    if (mine || (social && social->HasFriendIdInClientList(entry.playerId))) kept.push_back(entry);
  }
  return kept;
}
