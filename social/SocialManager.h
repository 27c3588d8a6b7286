#pragma once

#include "core/Singleton.h"
#include "engine/DateTime.h"
#include "engine/Obscured.h"
#include "engine/Ref.h"
#include "services/cloud/CloudTypes.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIFriends;

// The main menu's picture of the player's friends and friend requests, kept in step with the
// backend's friend list and social data, with the limits and timings of both.
class SocialManager : public Singleton<SocialManager> {
 public:
  using SocialMap = std::map<std::string, std::string>;

  static constexpr int FRIEND_LIMIT = 50;
  static constexpr int REQUEST_LIMIT = 20;
  static constexpr double REFRESH_AGE_SECONDS = 5.0;
  static constexpr float REFRESH_DELAY = 2.0f;
  static constexpr float SIGNAL_DELAY = 2.0f;

  engine::Ref<UIFriends> friendsPanel;
  engine::DateTime lastRefresh;
  engine::ObscuredInt LastFriendListCount{0};
  engine::ObscuredInt LastRequestCount{0};
  std::optional<std::vector<services::FriendInfo>> cacheFriends;
  std::optional<SocialMap> SocialData;

  const std::optional<std::vector<services::FriendInfo>>& CachedFriendList() const { return cacheFriends; }

  void SetFriendList(UIFriends* panel);
  void CheckRefreshCache();
  void RefreshAll();
  void SetSocialDataCache(const SocialMap& data);
  void RefreshRequests(const SocialMap& requests);
  void RefreshFriends(const std::vector<services::FriendInfo>& friends, const SocialMap& copy);
  void SendFriendRequest(const std::string& id, const std::string& name, const std::string& message);
  void AddFriend(const std::string& id, const std::string& name);
  bool HasFriendInClientList(std::string_view name) const;
  // The same question by backend id, which unlike a display name names one player only.
  bool HasFriendIdInClientList(std::string_view id) const;
  static bool HasFriendInCopyList(std::string_view id, const SocialMap& copy);
  int GetPendingRequestsCount() const;
  std::vector<std::string> GetFriendsArray() const;
  void ShowFriendsList(int view);
  void SetTabPendingAmount();
  void OpenFriendsPanel();
  void CoroutineTimedRefresh();
  void TimedChatCode(const std::string& userId, const std::string& code);
  void ShowFinderResults(const std::vector<services::FriendInfo>& records);
  void ShowNoFinderResults(const std::string& name);

  void OnDestroy() override;
};
