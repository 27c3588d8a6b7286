#pragma once

#include "services/cloud/CloudTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// What the backend client's social requests hand back to the social screens above it: the
// friends cache, the finder, the player card and the leaderboard pages. As with BackendFront,
// the game registers its implementation per running engine; with none every call does nothing.
class SocialFront {
 public:
  using SocialMap = std::map<std::string, std::string>;

  virtual ~SocialFront() = default;

  virtual void SetSocialDataCache(const SocialMap& /*data*/) {}
  virtual void RefreshRequests(const SocialMap& /*requests*/) {}
  virtual void RefreshFriends(const std::vector<services::FriendInfo>& /*friends*/, const SocialMap& /*copy*/) {}
  virtual void ShowFinderResults(const std::vector<services::FriendInfo>& /*records*/) {}
  virtual void ShowNoFinderResults(const std::string& /*name*/) {}
  // A refresh of the social data 2 s from now, from the main menu.
  virtual void TimedRefresh() {}

  // The player card: whether one is loading, its 5 s guard, and its head once both answers came.
  virtual bool IsCardLoading() const { return false; }
  virtual void StartCardLoading() {}
  virtual void ShowPlayerCard(const SocialMap& /*cardData*/) {}

  virtual void ShowLeaderboardPage(engine::GameObject* /*board*/,
                                   const std::vector<services::LeaderboardEntry>& /*entries*/) {}
  // The entries of shown friends and of the player, in order.
  virtual std::vector<services::LeaderboardEntry> FriendsOnly(const std::vector<services::LeaderboardEntry>& entries) {
    return entries;
  }

  static SocialFront& Current();
  static void Register(std::shared_ptr<SocialFront> front);
};
