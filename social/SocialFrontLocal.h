/*
 * Declares the overrides that let the backend client reach the social screens through the
 * SocialFront interface alone.
 */
#pragma once

#include "backend/SocialFront.h"

// The social screens of the current scene, answering the backend client's social requests.
class SocialFrontLocal final : public SocialFront {
 public:
  void SetSocialDataCache(const SocialMap& data) override;
  void RefreshRequests(const SocialMap& requests) override;
  void RefreshFriends(const std::vector<services::FriendInfo>& friends, const SocialMap& copy) override;
  void ShowFinderResults(const std::vector<services::FriendInfo>& records) override;
  void ShowNoFinderResults(const std::string& name) override;
  void TimedRefresh() override;
  // Also false when the scene has no profile panel.
  bool IsCardLoading() const override;
  void StartCardLoading() override;
  void ShowPlayerCard(const SocialMap& cardData) override;
  // A null board is ignored.
  void ShowLeaderboardPage(engine::GameObject* board, const std::vector<services::LeaderboardEntry>& entries) override;
  // Returns a new list and leaves the entries passed in unchanged.
  std::vector<services::LeaderboardEntry> FriendsOnly(const std::vector<services::LeaderboardEntry>& entries) override;
};
