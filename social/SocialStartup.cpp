/*
 * Wires the social objects into the menus and the analytics. Install registers a local social
 * front, hands the analytics a forwarder and fills the hooks of the current MenuServices with
 * lambdas. The lambdas capture nothing and look up their manager or panel at the moment of the
 * call, so a hook can be installed before its target exists and skips the work while the target is
 * absent. Analytics events take a separate path through ForwardToBackend to the cloud client.
 */
#include "social/SocialStartup.h"

#include "backend/CloudManager.h"
#include "backend/SocialFront.h"
#include "core/GameType.h"
#include "engine/Analytics.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "frontend/MenuServices.h"
#include "services/cloud/CloudClient.h"
#include "social/ChatManager.h"
#include "social/LeaderboardManager.h"
#include "social/SocialFrontLocal.h"
#include "social/SocialManager.h"
#include "social/UIFriends.h"
#include "social/UIProfilePanel.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace {

// Settings of the developer panel's friend request: the test account and the texts it sends.
constexpr std::string_view kDebugFriendId = "debug_friend_request_id";
constexpr std::string_view kDebugFriendName = "debug_friend_request_name";
constexpr std::string_view kDebugFriendMessage = "debug_friend_request_message";

void ForwardToBackend(const engine::Analytics::Event& event) {
  services::CloudClient* client = CloudManager::Client();
  // An event that arrives while there is no client or no session is dropped here; nothing is
  // queued for a later login.
  if (!client || !client->HasSession()) return;
  nlohmann::json parameters = nlohmann::json::object();
  // Visiting the variant stores each value under the JSON type that matches it, so a number would
  // not turn into text. If a name occurs twice, the later value replaces the earlier one.
  for (const auto& parameter : event.parameters)
    std::visit([&](const auto& v) { parameters[parameter.first] = v; }, parameter.second);
  // Both callbacks are empty: the caller never learns whether the event got through.
  client->ExecuteFunction(
      "logEvent", {{"eventName", event.name}, {"parameters", parameters}}, false, [](const services::FunctionResult&) {},
      [](const services::CloudError&) {});
}

}  // namespace

void SocialStartup::Install() {
  SocialFront::Register(std::make_shared<SocialFrontLocal>());
  engine::Analytics::SetForwarder(ForwardToBackend);

  MenuServices& services = MenuServices::Current();
  services.pendingFriendRequests = [] {
    const SocialManager* social = engine::FindObjectOfType<SocialManager>();
    return social ? social->GetPendingRequestsCount() : 0;
  };
  services.connectServices = [](engine::GameObject* friendsPanel) {
    if (SocialManager* social = engine::FindObjectOfType<SocialManager>()) {
      // The panel is handed over before the cache check, so the check already runs with the new
      // list in place.
      if (friendsPanel)
        if (UIFriends* panel = friendsPanel->GetComponentInChildren<UIFriends>(true)) social->SetFriendList(panel);
      social->CheckRefreshCache();
    }
    if (ChatManager* chat = engine::FindObjectOfType<ChatManager>()) chat->ConnectChat();
  };
  services.openFriendsPanel = [] {
    if (SocialManager* social = engine::FindObjectOfType<SocialManager>()) social->OpenFriendsPanel();
  };
  services.showFriendsList = [](int view) {
    if (SocialManager* social = engine::FindObjectOfType<SocialManager>()) social->ShowFriendsList(view);
  };
  services.showChatWindow = [](int view) {
    if (ChatManager* chat = engine::FindObjectOfType<ChatManager>()) chat->ShowChatWindow(view);
  };
  services.showLeaderboard = [](int view) {
    if (LeaderboardManager* boards = engine::FindObjectOfType<LeaderboardManager>()) boards->ShowLeaderboard(view);
  };
  services.showProfileStats = [](int view) {
    // View 0 picks the LOCAL statistics and any other number picks NETWORK.
    if (UIProfilePanel* card = engine::FindObjectOfType<UIProfilePanel>(true))
      card->ShowStats(view == 0 ? GameType::LOCAL : GameType::NETWORK);
  };
  services.showOwnPlayerCard = [] {
    CloudManager* cloud = CloudManager::Live();
    if (!cloud) return;
    // Marked as the player's own before the card is requested, so the flag is already set when the
    // data is shown.
    if (UIProfilePanel* card = engine::FindObjectOfType<UIProfilePanel>(true)) card->IsMine = true;
    cloud->ShowPlayerCard(cloud->DravekId, cloud->DisplayName());
  };
  services.debugCloudStats = [] {
    if (CloudManager* cloud = CloudManager::Live()) cloud->UpdatePlayerStats();
  };
  services.debugFriendRequest = [] {
    const std::string id = engine::Settings::GetString(kDebugFriendId);
    CloudManager* cloud = CloudManager::Live();
    // Without a configured account id there is nobody to address, so the panel's button does
    // nothing.
    if (!cloud || id.empty()) return;
    cloud->SendFriendRequest(id, engine::Settings::GetString(kDebugFriendName, "Tester"),
                             engine::Settings::GetString(kDebugFriendMessage, "Friend request test"));
  };
}
