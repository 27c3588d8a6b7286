/*
 * Fills one row and carries out its buttons. Init must run first, as it maps each kind of view to
 * its container; SetItem then shows the right container and keeps the player's id and name. The
 * button handlers read these stored values, not the labels, and pass them to SocialManager,
 * CloudManager or the popup menu. Accepting and removing wait for BUTTON_DELAY, while rejecting
 * and sending a request go out at once.
 */
#include "social/UIFriendItem.h"

#include "backend/CloudManager.h"
#include "core/SoundManagerWrapper.h"
#include "core/Helpers.h"
#include "core/text/LocMan.h"
#include "frontend/PopupManager.h"
#include "social/Delayed.h"
#include "social/SocialManager.h"
#include "social/UIChat.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

}  // namespace

void UIFriendItem::Init() {
  // The map is filled once; later calls leave it as it is, so the container references must be set
  // before the first call.
  if (initialised_) return;
  initialised_ = true;
  views[ItemView::Find] = addFriendsView;
  views[ItemView::RequestsIncoming] = cntIncomingView;
  views[ItemView::RequestsOutgoing] = cntOugoingView;
  views[ItemView::Friends] = friendsView;
}

void UIFriendItem::ActiveView(ItemView view) {
  // ItemView::Chat has no container in the map, so a chat row leaves its containers untouched.
  // Without this check, the loop would switch off all four.
  if (!views.contains(view)) return;
  for (auto& [kind, container] : views) Show(container, kind == view);
}

void UIFriendItem::SetItem(ItemView view, const std::string& playerName, int score, const std::string& id) {
  currentView = view;
  ActiveView(view);
  if (ui::UILabel* name = lblPlayerName.Get()) name->SetText(playerName);
  // A score of 0 or less hides both the icon and the label, and the label keeps its old text. A
  // score of 250 shows both with "250".
  const bool hasScore = score > 0;
  if (ui::UISprite* icon = sprPlayerScore.Get()) icon->gameObject().SetActive(hasScore);
  if (ui::UILabel* label = lblPlayerScore.Get()) {
    label->gameObject().SetActive(hasScore);
    if (hasScore) label->SetText(std::to_string(score));
  }
  cloudID = id;
  pName = playerName;
}

void UIFriendItem::SetSelected(bool on) { Show(sprSelected, on); }
void UIFriendItem::SetStatus(bool on) { Show(sprOnlineStatus, on); }

void UIFriendItem::SetCustomStatus(const std::string& text) {
  if (ui::UILabel* label = lblCustomStatus.Get()) label->SetText(text);
}

void UIFriendItem::OnClick() {
  SoundManagerWrapper::PlayClickSound();
  const std::string id = cloudID.value();
  const std::string name = pName.value();
  Helpers::DebugLog("Clicked friend: " + name + " id: " + id);
  // Just a chat row moves the chat window's selection; the popup menu below opens for rows of
  // every kind.
  if (currentView == ItemView::Chat)
    if (UIChat* chat = Parent.Get()) chat->SetSelectedFriend(this);
  if (UIRemotePlayerPopupMenu* menu = UIRemotePlayerPopupMenu::Instance()) menu->ShowMenu(id, name);
}

void UIFriendItem::SendFriendRequest() {
  SoundManagerWrapper::PlayClickSound();
  const std::string id = cloudID.value();
  const std::string name = pName.value();
  // A request needs both the id and the name, and this is the one refusal the player is told
  // about. The checks further down end without a notice.
  if (id.empty() || name.empty()) {
    if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
      popups->ShowPopupNotice(PopupType::NOTICE, LocMan::Get("UI_REQUEST_FAILED"), LocMan::Get("UI_TITLE_NOTICE"), true);
    return;
  }
  const CloudManager* cloud = CloudManager::Live();
  // Players cannot befriend themselves: the row's id is compared with the id of the signed-in
  // player.
  if (cloud && cloud->DravekId == id) return;
  SocialManager* social = SocialManager::Instance();
  // Somebody already in the client's friend list gets no second request.
  if (!social || social->HasFriendIdInClientList(id)) return;
  social->SendFriendRequest(id, name, LocMan::Get("MSG_FRIEND_REQUEST"));
}

void UIFriendItem::AcceptFriendRequest() {
  SoundManagerWrapper::PlayClickSound();
  const std::string id = cloudID.value();
  const std::string name = pName.value();
  if (id.empty()) return;
  // The lambda owns copies of the id and name and finds the manager when it fires, so it depends
  // neither on the row's later contents nor on a manager that may have gone.
  StartCoroutine(Delayed(BUTTON_DELAY, [id, name] {
    if (SocialManager* social = SocialManager::Instance()) social->AddFriend(id, name);
  }));
}

void UIFriendItem::RejectFriendRequest() {
  SoundManagerWrapper::PlayClickSound();
  const std::string id = cloudID.value();
  if (id.empty()) return;
  if (CloudManager* cloud = CloudManager::Live()) cloud->RejectFriendRequest(id);
}

void UIFriendItem::RemoveFriendRequest() {
  SoundManagerWrapper::PlayClickSound();
  const std::string id = cloudID.value();
  if (id.empty()) return;
  // As with accepting, the id is copied now, so a row refilled during the delay cannot change
  // whose request is removed.
  StartCoroutine(Delayed(BUTTON_DELAY, [id] {
    if (CloudManager* cloud = CloudManager::Live()) cloud->RemoveFriendRequest(id);
  }));
}

void UIFriendItem::RemoveFriend() {
  SoundManagerWrapper::PlayClickSound();
  const std::string id = cloudID.value();
  if (id.empty()) return;
  StartCoroutine(Delayed(BUTTON_DELAY, [id] {
    if (CloudManager* cloud = CloudManager::Live()) cloud->RemoveFriend(id);
  }));
}

void UIFriendItem::Chat() { SoundManagerWrapper::PlayClickSound(); }

const engine::MessageTable* UIFriendItem::Messages() const {
  // Built on the first call and then shared by all rows, which is possible because it holds member
  // pointers and no row.
  static const auto table = engine::MessageTable::Of<UIFriendItem>({
      {"OnClick", &UIFriendItem::OnClick},
      {"SendFriendRequest", &UIFriendItem::SendFriendRequest},
      {"AcceptFriendRequest", &UIFriendItem::AcceptFriendRequest},
      {"RejectFriendRequest", &UIFriendItem::RejectFriendRequest},
      {"RemoveFriendRequest", &UIFriendItem::RemoveFriendRequest},
      {"RemoveFriend", &UIFriendItem::RemoveFriend},
      {"Chat", &UIFriendItem::Chat},
  });
  return &table;
}
