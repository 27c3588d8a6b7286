/*
 * Keeps the friend list and the social data last received, and draws the friends panel from them.
 * RefreshRequests and RefreshFriends store new data first and then redraw the view that depends on
 * it; ShowFriendsList draws from the stored data and asks for newer when it is old. Sending or
 * accepting a request checks a limit against the last known count, calls the backend, and then
 * schedules a refresh and a chat signal to the other player.
 */
#include "social/SocialManager.h"

#include "backend/CloudManager.h"
#include "core/Helpers.h"
#include "engine/Log.h"
#include "frontend/MenuManager.h"
#include "frontend/PopupManager.h"
#include "frontend/UINotificationRibbons.h"
#include "frontend/UITab.h"
#include "frontend/UITabManager.h"
#include "missions/LevelManager.h"
#include "core/text/LocMan.h"
#include "social/ChatManager.h"
#include "social/Delayed.h"
#include "social/UIFriends.h"

#include <algorithm>

namespace {

void LimitNotice(const char* key) {
  if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
    popups->ShowPopupNotice(PopupType::NOTICE, LocMan::Get(key), LocMan::Get("UI_TITLE_NOTICE"), true);
}

// A request is an entry whose key starts with "req_". The request limit, the tab caption and the
// ribbon all use this count, so they agree on the same data.
int CountRequests(const SocialManager::SocialMap& data) {
  return static_cast<int>(std::count_if(data.begin(), data.end(), [](const auto& e) { return e.first.starts_with("req_"); }));
}

}  // namespace

void SocialManager::SetFriendList(UIFriends* panel) { friendsPanel = panel; }

void SocialManager::CheckRefreshCache() {
  const engine::DateTime now = CloudManager::GetServerTime();
  // The age must exceed the limit: at exactly 5 seconds the cache still counts as fresh.
  if ((now - lastRefresh).TotalSeconds() > REFRESH_AGE_SECONDS) RefreshAll();
}

void SocialManager::RefreshAll() {
  if (!LevelManager::IsMainMenu()) return;
  // The time is stored before the request goes out. Redrawing through ShowFriendsList checks the
  // age again, so a redraw within the next 5 seconds does not start another request.
  lastRefresh = CloudManager::GetServerTime();
  if (CloudManager* cloud = CloudManager::Live()) cloud->RefreshSocialData();
}

void SocialManager::SetSocialDataCache(const SocialMap& data) { SocialData = data; }

void SocialManager::RefreshRequests(const SocialMap& requests) {
  // The limit is on requests; friendship entries in the same data do not count toward it.
  LastRequestCount = CountRequests(requests);
  for (const auto& [key, value] : requests) Helpers::DebugLog("RefreshRequests: key: " + key + " value: " + value);
  // Must come before the redraw and the tab update below, since both read SocialData and not the
  // argument.
  SocialData = requests;
  UIFriends* panel = friendsPanel.Get();
  if (panel && panel->CurrentView == UIFriends::FriendView::Requests) ShowFriendsList(static_cast<int>(UIFriends::FriendView::Requests));
  SetTabPendingAmount();
  if (LevelManager::IsMainMenu())
    if (UINotificationRibbons* ribbons = engine::FindObjectOfType<UINotificationRibbons>())
      UINotificationRibbons::SetNotification(ribbons->Friends, GetPendingRequestsCount());
}

void SocialManager::RefreshFriends(const std::vector<services::FriendInfo>& friends, const SocialMap& copy) {
  // Counts the full list received, including friends dropped below. With 50 records of which 48
  // are kept, the panel shows 48 but AddFriend still refuses.
  LastFriendListCount = static_cast<int>(friends.size());
  std::vector<services::FriendInfo> kept;
  for (const auto& record : friends) {
    Helpers::DebugLog("RefreshFriends: friend id: " + record.playerId + " display name: " + record.displayName);
    // A friend is shown only if the social data also records the friendship; the backend's list
    // alone is not enough.
    if (HasFriendInCopyList(record.playerId, copy)) {
      kept.push_back(record);
    } else {
      Helpers::DebugLog("Removing friend: " + record.playerId + " name: " + record.displayName +
                        " from show friends list because not found in copy list");
    }
  }
  // Set even when nothing was kept, so an empty list means no friends to show, while an unset one
  // means none has arrived yet.
  cacheFriends = std::move(kept);
  SocialData = copy;
  UIFriends* panel = friendsPanel.Get();
  if (panel && panel->CurrentView == UIFriends::FriendView::FriendList)
    ShowFriendsList(static_cast<int>(UIFriends::FriendView::FriendList));
}

void SocialManager::SendFriendRequest(const std::string& id, const std::string& name, const std::string& message) {
  // Tested against the count from the last RefreshRequests: 19 goes through, 20 brings the notice
  // and nothing is sent.
  if (LastRequestCount >= REQUEST_LIMIT) {
    LimitNotice("UI_REQUEST_LIMIT");
    return;
  }
  if (CloudManager* cloud = CloudManager::Live()) cloud->SendFriendRequest(id, name, message);
  CoroutineTimedRefresh();
  // The chat address is the id and the name joined by the separator, which is why the name is
  // needed besides the id.
  TimedChatCode(id + std::string(ChatManager::SEPARATOR) + name, std::string(ChatManager::REFRESH_SOCIAL_DATA));
}

void SocialManager::AddFriend(const std::string& id, const std::string& name) {
  if (LastFriendListCount >= FRIEND_LIMIT) {
    LimitNotice("UI_FRIEND_LIMIT");
    return;
  }
  if (CloudManager* cloud = CloudManager::Live()) cloud->AcceptFriendRequest(id);
  CoroutineTimedRefresh();
  TimedChatCode(id + std::string(ChatManager::SEPARATOR) + name, std::string(ChatManager::REFRESH_SOCIAL_DATA));
}

bool SocialManager::HasFriendInClientList(std::string_view name) const {
  if (!cacheFriends) return false;
  return std::any_of(cacheFriends->begin(), cacheFriends->end(), [&](const auto& f) { return f.displayName == name; });
}

bool SocialManager::HasFriendIdInClientList(std::string_view id) const {
  // Until a list has arrived nobody is a friend, and an empty id matches no record.
  if (!cacheFriends || id.empty()) return false;
  return std::any_of(cacheFriends->begin(), cacheFriends->end(), [&](const auto& f) { return f.playerId == id; });
}

bool SocialManager::HasFriendInCopyList(std::string_view id, const SocialMap& copy) {
  for (const auto& [key, value] : copy) {
    const auto first = key.find('_');
    if (first == std::string::npos) continue;
    const auto second = key.find('_', first + 1);
    // The id is the part between the first and second underscore, or the rest of the key when
    // there is no second. In "req_A1_x" they stand at 3 and 6, so 6 - 3 - 1 = 2 characters from 4
    // give "A1". An id must therefore hold no underscore itself.
    const std::string_view keyId = std::string_view(key).substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // The value decides, not the prefix: an entry for the same id with another value is passed
    // over and the search goes on.
    if (keyId == id && value == "fr") return true;
  }
  return false;
}

int SocialManager::GetPendingRequestsCount() const { return SocialData ? CountRequests(*SocialData) : 0; }

std::vector<std::string> SocialManager::GetFriendsArray() const {
  std::vector<std::string> names;
  if (!cacheFriends) return names;
  for (const auto& f : *cacheFriends) {
    Helpers::DebugLog("GetFriendsArray: " + f.displayName);
    names.push_back(f.displayName);
  }
  return names;
}

void SocialManager::ShowFriendsList(int view) {
  SetTabPendingAmount();
  UIFriends* panel = friendsPanel.Get();
  if (panel) panel->Clear();
  CheckRefreshCache();
  // Read again because CheckRefreshCache may have called into the backend client, and the pointer
  // taken before that call need not still hold.
  panel = friendsPanel.Get();
  const bool active = panel && panel->gameObject().activeInHierarchy();
  switch (static_cast<UIFriends::FriendView>(view)) {
    case UIFriends::FriendView::FriendList:
      if (panel) panel->SetLoading(true);
      // The optional itself is passed on, so the panel can tell a list that has not arrived from
      // an empty one.
      if (active) panel->ShowFriendsView(cacheFriends);
      break;
    case UIFriends::FriendView::Find:
      // The finder draws on no stored data, so there is nothing to wait for.
      if (panel) panel->SetLoading(false);
      if (active) panel->ShowFinder();
      break;
    case UIFriends::FriendView::Requests:
      if (panel) panel->SetLoading(true);
      if (active) panel->ShowRequestsView(SocialData);
      break;
    default:
      break;
  }
}

void SocialManager::SetTabPendingAmount() {
  UIFriends* panel = friendsPanel.Get();
  UITabManager* tabs = panel ? panel->Tabs.Get() : nullptr;
  UITab* tab = tabs ? tabs->GetTabByID("btnTabPending") : nullptr;
  if (!tab) return;
  // Back to the bare caption whenever nothing is pending, so an old count never stays behind.
  const int pending = GetPendingRequestsCount();
  // With 3 pending the caption gains " [3]".
  tab->AppendTextToTab(pending > 0 ? " [" + std::to_string(pending) + "]" : std::string());
}

void SocialManager::OpenFriendsPanel() {
  UIFriends* panel = friendsPanel.Get();
  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  if (panel && menu) menu->ShowHideStorePanel(&panel->gameObject(), false);
}

void SocialManager::CoroutineTimedRefresh() {
  // The routine holds a Ref instead of a bare `this` and checks it when the wait ends.
  StartCoroutine(Delayed(REFRESH_DELAY, [self = engine::Ref<SocialManager>(this)] {
    if (SocialManager* s = self.Get()) s->RefreshAll();
  }));
}

void SocialManager::TimedChatCode(const std::string& userId, const std::string& code) {
  // Both strings are captured by value, as the caller's own may be gone when the wait ends. The
  // chat manager is looked up only then, and without one no code is sent.
  StartCoroutine(Delayed(SIGNAL_DELAY, [userId, code] {
    if (ChatManager* chat = engine::FindObjectOfType<ChatManager>()) chat->SendCode(userId, code);
  }));
}

void SocialManager::ShowFinderResults(const std::vector<services::FriendInfo>& records) {
  for (const auto& r : records) Helpers::DebugLog("ShowFinderResults: friend id: " + r.playerId + " display name: " + r.displayName);
  UIFriends* panel = friendsPanel.Get();
  // Results can arrive after the player has closed the panel or changed view; they are then
  // dropped instead of being drawn over another list.
  if (panel && panel->gameObject().activeInHierarchy() && panel->CurrentView == UIFriends::FriendView::Find)
    panel->ShowFinderResults(records);
}

void SocialManager::ShowNoFinderResults(const std::string& name) {
  UIFriends* panel = friendsPanel.Get();
  if (panel && panel->gameObject().activeInHierarchy() && panel->CurrentView == UIFriends::FriendView::Find)
    panel->ShowEmptyResults(name);
}

void SocialManager::OnDestroy() { Singleton<SocialManager>::OnDestroy(); }
