/*
 * Forwards the backend client's social calls to the scene objects that carry them out and keeps no
 * state of its own. SocialManager and the profile panel are looked up afresh on each call, so no
 * pointer outlives a scene change. When the object is not found, the call does nothing.
 */
#include "social/SocialFrontLocal.h"

#include "engine/GameObject.h"
#include "social/LeaderboardManager.h"
#include "social/SocialManager.h"
#include "social/UILeaderboard.h"
#include "social/UIProfilePanel.h"

namespace {

SocialManager* Social() { return engine::FindObjectOfType<SocialManager>(); }
UIProfilePanel* Card() { return engine::FindObjectOfType<UIProfilePanel>(true); }

}  // namespace

void SocialFrontLocal::SetSocialDataCache(const SocialMap& data) {
  if (SocialManager* s = Social()) s->SetSocialDataCache(data);
}

void SocialFrontLocal::RefreshRequests(const SocialMap& requests) {
  if (SocialManager* s = Social()) s->RefreshRequests(requests);
}

void SocialFrontLocal::RefreshFriends(const std::vector<services::FriendInfo>& friends, const SocialMap& copy) {
  if (SocialManager* s = Social()) s->RefreshFriends(friends, copy);
}

void SocialFrontLocal::ShowFinderResults(const std::vector<services::FriendInfo>& records) {
  if (SocialManager* s = Social()) s->ShowFinderResults(records);
}

void SocialFrontLocal::ShowNoFinderResults(const std::string& name) {
  if (SocialManager* s = Social()) s->ShowNoFinderResults(name);
}

void SocialFrontLocal::TimedRefresh() {
  if (SocialManager* s = Social()) s->CoroutineTimedRefresh();
}

// Without a profile panel the answer is false, the same as for a panel at rest.
bool SocialFrontLocal::IsCardLoading() const {
  const UIProfilePanel* card = Card();
  return card && card->IsLoading;
}

void SocialFrontLocal::StartCardLoading() {
  if (UIProfilePanel* card = Card()) {
    // The flag is raised before StopLoading starts, so that whatever the routine does to it comes
    // afterwards and is not overwritten here.
    card->IsLoading = true;
    card->StartCoroutine(card->StopLoading());
  }
}

void SocialFrontLocal::ShowPlayerCard(const SocialMap& cardData) {
  if (UIProfilePanel* card = Card()) card->ShowStats(cardData, GameType::LOCAL);
}

void SocialFrontLocal::ShowLeaderboardPage(engine::GameObject* board,
                                           const std::vector<services::LeaderboardEntry>& entries) {
  if (!board) return;
  // The target is the game object that was sent with the request, so the page goes to the panel
  // that asked; an object without a UILeaderboard is ignored.
  if (UILeaderboard* panel = board->GetComponent<UILeaderboard>()) panel->Refresh(entries);
}

std::vector<services::LeaderboardEntry> SocialFrontLocal::FriendsOnly(
    const std::vector<services::LeaderboardEntry>& entries) {
  return LeaderboardManager::GetLeaderboardWithFriends(entries);
}
