#pragma once

#include "core/widgets/UIBaseStore.h"
#include "engine/Ref.h"
#include "services/cloud/CloudTypes.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class UIInput;
class UILabel;
class UISprite;
}  // namespace ui
class UIFriendItem;
class UITabManager;

// The friends panel of the main menu: the friends, the requests or the search, one at a time.
class UIFriends : public UIBaseStore {
 public:
  enum class FriendView { FriendList = 0, Requests = 1, Find = 2, Chat = 3 };

  engine::Ref<UITabManager> Tabs;
  engine::Ref<ui::UILabel> lblWait;
  std::vector<engine::Ref<UIFriendItem>> friendList;
  engine::Ref<ui::UILabel> lblOnlineFriends;
  engine::Ref<ui::UISprite> sprOnlineIcon;
  engine::Ref<engine::GameObject> cntFindFriend;
  engine::Ref<ui::UIInput> searchInput;
  FriendView CurrentView = FriendView::FriendList;
  // The registered template the rows are built from (a built row's references are its own;
  // a copy's would still name the original's widgets).
  std::string rowTemplate;

  void OnEnable() override;
  void SetView(FriendView view);
  void Clear();
  void SetLoading(bool active);
  void SetEmpty();
  void ShowFriendsView(const std::optional<std::vector<services::FriendInfo>>& records);
  void ShowRequestsView(const std::optional<std::map<std::string, std::string>>& data);
  void ShowFinder();
  void ShowFinderResults(const std::vector<services::FriendInfo>& records);
  void ShowEmptyResults(const std::string& phrase);
  void FindFriend();
  void HideFriends();
  UIFriendItem* CreateItem();

  const engine::MessageTable* Messages() const override;

 private:
  void AddRecords(const std::vector<services::FriendInfo>& records, int view);
};
