/*
 * Declares a row that serves several lists: the enum selects its look, the references name its
 * widgets, and the stored id and name feed its buttons.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Obscured.h"
#include "engine/Ref.h"

#include <map>
#include <string>

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui
class UIChat;

// One row of the friends panel (friends, requests, search results) and of the chat window's
// online list.
class UIFriendItem : public engine::Component {
 public:
  // UIFriends passes these values around as int and casts them back, so they must not be mixed up
  // with UIFriends::FriendView, where Find is 2 and not 3.
  enum class ItemView { RequestsOutgoing = 0, RequestsIncoming = 1, Friends = 2, Find = 3, Chat = 4 };

  static constexpr float BUTTON_DELAY = 1.0f;

  // Set by UIChat::CreateItem; rows built by UIFriends leave it empty.
  engine::Ref<UIChat> Parent;
  engine::Ref<engine::GameObject> cntOugoingView;
  engine::Ref<engine::GameObject> cntIncomingView;
  engine::Ref<engine::GameObject> friendsView;
  engine::Ref<engine::GameObject> addFriendsView;
  engine::Ref<ui::UILabel> lblPlayerName;
  engine::Ref<ui::UILabel> lblPlayerScore;
  engine::Ref<ui::UISprite> sprPlayerScore;
  engine::Ref<engine::GameObject> sprOnlineStatus;
  engine::Ref<engine::GameObject> sprSelected;
  engine::Ref<ui::UILabel> lblCustomStatus;
  // Filled by Init from the four container references; empty until then, which makes ActiveView do
  // nothing.
  std::map<ItemView, engine::Ref<engine::GameObject>> views;
  engine::ObscuredString cloudID;
  engine::ObscuredString pName;
  // Set for chat rows, where cloudID holds just a part of it.
  std::string FullChatID;
  ItemView currentView = ItemView::Friends;

  void Init();
  void ActiveView(ItemView view);
  void SetItem(ItemView view, const std::string& playerName, int score, const std::string& id);
  void SetSelected(bool on);
  void SetStatus(bool on);
  void SetCustomStatus(const std::string& text);

  void OnClick();
  void SendFriendRequest();
  void AcceptFriendRequest();
  void RejectFriendRequest();
  void RemoveFriendRequest();
  void RemoveFriend();
  void Chat();

  const engine::MessageTable* Messages() const override;

 private:
  bool initialised_ = false;
};
