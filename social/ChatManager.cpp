/*
 * Runs the game's chat on top of a ChatClient that is created on first use and pumped from Update.
 * ConnectChat asks the cloud for a ticket and connects when the answer arrives; OnConnected then
 * subscribes to the global and country channels and adds the cached friends. Incoming notices go
 * to the chat window through chatPanel, filtered by activeChannel, which ShowChatWindow and
 * OnPrivateMessage set. Cloud answers arrive later, so their callbacks hold an engine::Ref and
 * check it before touching the manager. Chat user ids join the player id and name with SEPARATOR,
 * and GetValueFromUserID splits them again.
 */
#include "social/ChatManager.h"

#include "backend/CloudManager.h"
#include "core/GameVersion.h"
#include "core/Helpers.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "frontend/UINotificationRibbons.h"
#include "frontend/UITab.h"
#include "missions/LevelManager.h"
#include "services/chat/ChatChannel.h"
#include "services/chat/ChatClient.h"
#include "services/cloud/CloudClient.h"
#include "social/CountryManager.h"
#include "social/SocialManager.h"
#include "social/UIChat.h"
#include "ui/UIRoot.h"

#include <chrono>
#include <regex>

using services::chat::ChatClientState;

namespace {

// The badge belongs to the main menu's ribbons, so in other scenes the count is dropped.
void SetChatBadge(int count) {
  if (!LevelManager::IsMainMenu()) return;
  if (UINotificationRibbons* ribbons = engine::FindObjectOfType<UINotificationRibbons>())
    UINotificationRibbons::SetNotification(ribbons->Chat, count);
}

}  // namespace

// The constructor and destructor are defined here because the header merely forward-declares the
// chat client, and the unique_ptr needs the complete type to destroy it.
ChatManager::ChatManager() = default;
ChatManager::~ChatManager() = default;

std::string ChatManager::AppId() { return engine::Settings::GetString(APP_ID_SETTING); }

// Creates the client once and leaves an existing one alone, so an address changed in settings
// later has no effect on it.
void ChatManager::MakeClient() {
  if (ChatClient) return;
  ChatClient = std::make_unique<services::chat::ChatClient>(*this);
  const std::string address = engine::Settings::GetString(ADDRESS_SETTING);
  // Splits at the last colon: "example:5055" gives host "example" and port 5055. A missing colon,
  // or a port that is not a number from 1 to 65535, leaves the client's own server setting
  // untouched, since atoi returns 0 for text without digits.
  const auto colon = address.rfind(':');
  if (colon != std::string::npos) {
    const int port = std::atoi(address.c_str() + colon + 1);
    if (port > 0 && port < 65536) ChatClient->SetServer(address.substr(0, colon), static_cast<std::uint16_t>(port));
  }
}

// Creates the client if needed, so code that runs after this check may use ChatClient without a
// null test.
bool ChatManager::IsConnected() {
  MakeClient();
  return ChatClient->State() == ChatClientState::Connected;
}

bool ChatManager::IsConnecting() {
  MakeClient();
  const ChatClientState state = ChatClient->State();
  // ticketPending_ covers the time between asking for a ticket and calling Connect, when the
  // client itself does not yet report that it is connecting. Without it a second ConnectChat in
  // that gap would request another ticket.
  return ticketPending_ || state == ChatClientState::Connecting || state == ChatClientState::Authenticating;
}

// Does nothing while a connection is open or on its way, and gives up quietly without a live cloud
// manager, a cloud client, a player id or a chat address. Callers may therefore call it freely and
// must not assume that a connection follows.
void ChatManager::ConnectChat() {
  if (IsConnected() || IsConnecting()) return;
  CloudManager* cloud = CloudManager::Live();
  services::CloudClient* client = CloudManager::Client();
  if (!cloud || !client || cloud->DravekId.empty()) return;
  if (engine::Settings::GetString(ADDRESS_SETTING).empty()) return;
  // For player id 42 and the cleaned name Ann the user id is "42{*}Ann".
  const std::string userId = cloud->DravekId + std::string(SEPARATOR) + CleanName(cloud->DisplayName());
  // The chat service takes the identity from a ticket the backend signed, never from the id alone.
  ticketPending_ = true;
  engine::Ref<ChatManager> self(this);
  client->GetServiceTicket(
      "chat",
      [self, userId](const services::ServiceTicketResult& ticket) {
        ChatManager* chat = self.Get();
        // The manager may have been destroyed while the request was under way.
        if (!chat) return;
        chat->ticketPending_ = false;
        chat->MakeClient();
        chat->ChatClient->Connect(AppId(), std::string(GameVersion::NETWORK), userId, ticket.ticket);
      },
      [self](const services::CloudError& error) {
        ChatManager* chat = self.Get();
        if (!chat) return;
        // The flag has to be cleared on failure too, or IsConnecting would stay true and block
        // each later ConnectChat.
        chat->ticketPending_ = false;
        engine::Log::Warning("ChatManager: no chat ticket: " + error.message);
      });
}

// Tickets are short-lived: the open connection takes a fresh one before the old one lapses.
void ChatManager::OnTicketExpiring(std::int32_t /*secondsLeft*/) {
  services::CloudClient* client = CloudManager::Client();
  if (!client) return;
  engine::Ref<ChatManager> self(this);
  client->GetServiceTicket(
      "chat",
      [self](const services::ServiceTicketResult& ticket) {
        ChatManager* chat = self.Get();
        // The client is tested as well as the manager, because this path does not go through
        // MakeClient.
        if (chat && chat->ChatClient) chat->ChatClient->RenewTicket(ticket.ticket);
      },
      [](const services::CloudError& error) {
        engine::Log::Warning("ChatManager: the chat ticket could not be renewed: " + error.message);
      });
}

// The disconnect has to come first, because ConnectChat returns at once while the client still
// reports itself connected. The three-second wait lies between the two; a manager without a client
// simply skips the disconnect.
engine::Routine ChatManager::ReconnectCoroutine() {
  if (ChatClient) ChatClient->Disconnect();
  co_await engine::WaitForSeconds(3.0f);
  ConnectChat();
}

// Without a connection this call merely starts one and returns, so the window stays closed and the
// player has to ask again. Otherwise it opens the window, empties it and refills it from the
// history of the channel chosen by the view number: 0 global, 1 country, 2 private.
void ChatManager::ShowChatWindow(int view) {
  if (!IsConnected()) {
    ConnectChat();
    return;
  }
  InitChatPanel();
  SetChatBadge(0);
  UIChat* window = chatPanel.Get();
  if (!window) return;
  window->gameObject().SetActive(true);
  window->ClearChat();
  // Stored before the switch, and read later by OnPrivateMessage to decide whether an incoming
  // private line may change the active channel.
  CurrentView = static_cast<ChatView>(view);
  switch (CurrentView) {
    // The private view picks no channel of its own; it shows the history of whichever channel is
    // active at this point.
    case ChatView::Private:
      GetOldMessages();
      break;
    case ChatView::Local:
      ActiveChannel(GetChannel(GetCountryForChat()));
      GetOldMessages();
      break;
    case ChatView::Global:
      ActiveChannel(GetChannel(std::string(CHANNEL_GLOBAL)));
      GetOldMessages();
      break;
  }
  window->ScrollToLatest();
  SetCountryFlag();
}

void ChatManager::HideChat() {
  if (UIChat* window = chatPanel.Get()) window->gameObject().SetActive(false);
}

// The first live window wins; later calls are ignored while the reference still resolves.
void ChatManager::SetChatPanel(UIChat* window) {
  if (!chatPanel) chatPanel = window;
}

// Looks for a window in three steps: the one already held, then the first found in the scene, then
// a new copy of "ChatContainer", placed under the UI root if there is one. The reference may still
// be empty afterwards, which is why ShowChatWindow tests it.
void ChatManager::InitChatPanel() {
  if (chatPanel) return;
  const std::vector<UIChat*> windows = engine::FindObjectsOfType<UIChat>(true);
  if (!windows.empty()) {
    chatPanel = windows.front();
    return;
  }
  ui::UIRoot* root = engine::FindObjectOfType<ui::UIRoot>();
  engine::GameObject* copy = engine::Instantiate("ChatContainer", root ? &root->transform() : nullptr);
  if (copy) chatPanel = copy->GetComponentInChildren<UIChat>(true);
}

void ChatManager::SetCountryTab(UITab* tab) {
  if (!countryTab) countryTab = tab;
}

void ChatManager::SetCountryFlag() {
  if (UITab* tab = countryTab.Get()) tab->SetCountryFlag(GetCountryForChat());
}

// The code doubles as the name of the country channel and as the key for the tab's flag.
// OnConnected and ShowChatWindow both take it from here, so an undetermined country means "us" in
// both places.
std::string ChatManager::GetCountryForChat() {
  const std::string code = CountryManager::GetCountry();
  return code.empty() ? "us" : code;
}

// Null means either no connection or a channel the client does not know; the second case is logged
// as an error.
const services::chat::ChatChannel* ChatManager::GetChannel(const std::string& name) {
  if (!IsConnected()) return nullptr;
  const services::chat::ChatChannel* channel = ChatClient->GetChannel(name);
  if (!channel) engine::Log::Error("GetChannel: channel :" + name + " not found!");
  return channel;
}

// Keeps the channel's name rather than the pointer, and GetOldMessages looks the channel up again
// by that name. Null clears the choice, after which PublishMessage sends nothing and OnGetMessages
// shows nothing.
void ChatManager::ActiveChannel(const services::chat::ChatChannel* channel) {
  if (!channel) {
    activeChannel.reset();
    return;
  }
  activeChannel = channel->Name();
  engine::Log::Warning("ActiveChannel: " + channel->Name() + " isPrivat:" + (channel->IsPrivate() ? "True" : "False"));
}

bool ChatManager::IsSubscribedToChannel() const { return activeChannel.has_value(); }

void ChatManager::GetOldMessages() {
  if (!activeChannel || !ChatClient) return;
  const services::chat::ChatChannel* channel = ChatClient->GetChannel(*activeChannel);
  UIChat* window = chatPanel.Get();
  // Returns before the clear below, so a channel without history does not wipe what the window
  // shows.
  if (!channel || !window || channel->Senders().empty() || channel->Messages().empty()) return;
  window->ClearChat();
  window->ReceiveMessagesNonThreaded(channel->Senders(), channel->Messages());
}

// A message typed without a connection or an active channel is dropped, not queued.
void ChatManager::PublishMessage(const std::string& text) {
  if (!IsConnected() || !activeChannel) return;
  ChatClient->PublishMessage(*activeChannel, AddDateToMessage(text));
}

void ChatManager::SendPrivateMessage(const std::string& userId, const std::string& text) {
  if (!IsConnected()) return;
  ChatClient->SendPrivateMessage(userId, AddDateToMessage(text));
}

// Sends the code bare, without the date tag. OnPrivateMessage compares the whole text with
// REFRESH_SOCIAL_DATA, and a tag in front would break that match.
void ChatManager::SendCode(const std::string& userId, const std::string& code) {
  if (!IsConnected()) return;
  ChatClient->SendPrivateMessage(userId, code);
}

std::string ChatManager::AddDateToMessage(const std::string& text) {
  // Written in the invariant culture, so that every reader parses the tag the same way
  // whatever the sender's culture.
  const std::string time = CloudManager::GetServerTime().ToString("G", engine::Culture::Invariant());
  // The text "hi" becomes "/{time}/", a line break, "hi" and another line break.
  // ExtractDateFromMessage relies on the tag standing in the first line.
  return std::string(MSG_TAG_LEFT) + time + std::string(MSG_TAG_RIGHT) + "\n" + text + "\n";
}

// Undoes AddDateToMessage: returns the time as HH:mm and puts the message without its tag into
// text. The line break after the tag stays, so a tagged "hi" comes back with a line break before
// and after it. A message without a tag is passed on whole, with the time of a default DateTime.
std::string ChatManager::ExtractDateFromMessage(const std::string& message, std::string& text) {
  static const std::regex tagPattern{std::string(MSG_TAG_REGEX)};
  // Limiting the search to the first line keeps a similar pattern further down in the player's
  // text from being read as the date.
  const std::string firstLine = message.substr(0, message.find('\n'));
  std::smatch match;
  if (!std::regex_search(firstLine, match, tagPattern)) {
    text = message;
    return engine::DateTime().ToString("HH:mm", engine::Culture::Invariant());
  }
  const std::string tag = match.str(0);
  text = message;
  // Removes each copy of this exact tag. The tag holds at least its four mark characters, so the
  // text shrinks on every pass and the loop ends.
  for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag)) text.erase(at, tag.size());
  const std::string inner = tag.substr(MSG_TAG_LEFT.size(), tag.size() - MSG_TAG_LEFT.size() - MSG_TAG_RIGHT.size());
  std::optional<engine::DateTime> time = engine::DateTime::Parse(inner, engine::Culture::Invariant());
  // A tag that does not parse in the invariant culture gets a second try as en-US before the
  // default time is used.
  if (!time)
    if (const engine::Culture* us = engine::Culture::Find("en-US")) time = engine::DateTime::Parse(inner, *us);
  if (!time) {
    engine::Log::Warning("Failed to parse date from message: " + message + " m value: " + tag);
    time = engine::DateTime();
  }
  return time->ToString("HH:mm", engine::Culture::Invariant());
}

// Builds the same id form that ConnectChat uses and asks the service to report these friends'
// status. Without a connection the records are not kept here; OnConnected adds the friends cached
// by SocialManager once the connection is up.
void ChatManager::AddFriends(const std::vector<services::FriendInfo>& records) {
  if (!IsConnected()) {
    engine::Log::Error("ChatManager: failed to add friends, chat is not connected!");
    ConnectChat();
    return;
  }
  if (!friendsStates) friendsStates.emplace();
  std::vector<std::string> ids;
  for (const auto& record : records) {
    const std::string id = record.playerId + std::string(SEPARATOR) + record.displayName;
    ids.push_back(id);
    // try_emplace gives a new friend status 0 but leaves the status of one already listed, so
    // adding the list again does not reset anyone.
    friendsStates->try_emplace(id, 0);
  }
  // The chat service follows only the friends named in the ticket it holds, so a friendship made
  // since the connection opened travels in a fresh ticket ahead of the request.
  services::CloudClient* client = CloudManager::Client();
  if (!client) {
    ChatClient->AddFriends(ids);
    return;
  }
  engine::Ref<ChatManager> self(this);
  client->GetServiceTicket(
      "chat",
      [self, ids](const services::ServiceTicketResult& ticket) {
        ChatManager* chat = self.Get();
        // The connection may have closed while the ticket was being fetched, so it is checked
        // again before use.
        if (!chat || !chat->IsConnected()) return;
        chat->ChatClient->RenewTicket(ticket.ticket);
        chat->ChatClient->AddFriends(ids);
      },
      [self, ids](const services::CloudError& error) {
        engine::Log::Warning("ChatManager: no fresh chat ticket for the friends' status: " + error.message);
        ChatManager* chat = self.Get();
        // Without a fresh ticket the request still goes out, on the ticket the connection already
        // holds.
        if (chat && chat->IsConnected()) chat->ChatClient->AddFriends(ids);
      });
}

void ChatManager::RemoveFriends(const std::vector<services::FriendInfo>& records) {
  if (!IsConnected()) {
    engine::Log::Error("ChatManager: failed to add friends, chat is not connected!");
    ConnectChat();
    return;
  }
  std::vector<std::string> ids;
  // The ids must be put together exactly as in AddFriends, or they would not name the same users.
  for (const auto& record : records) ids.push_back(record.playerId + std::string(SEPARATOR) + record.displayName);
  ChatClient->RemoveFriends(ids);
}

bool ChatManager::IsNameVaild(std::string_view name) { return PlayerName::IsValid(name); }

std::string ChatManager::CleanName(std::string_view name) { return PlayerName::Clean(name); }

// Splits at each single character of CHAR_SEPARATOR and drops empty pieces, so the three marks in
// "42{*}Ann" leave just "42" and "Ann". getID picks the first, otherwise the second. The id and
// name must not contain any of those characters themselves. With fewer than two pieces the input
// comes back unchanged and an error is logged.
std::string ChatManager::GetValueFromUserID(const std::string& userID, bool getID) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const char ch : userID) {
    if (CHAR_SEPARATOR.find(ch) != std::string_view::npos) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece.push_back(ch);
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  if (pieces.size() < 2) {
    engine::Log::Error("Invalid array length! " + userID);
    return userID;
  }
  return getID ? pieces[0] : pieces[1];
}

void ChatManager::Start() {
  MakeClient();
  SetChatBadge(0);
}

// The client is serviced once per Update call.
void ChatManager::Update() {
  if (ChatClient) ChatClient->Service();
}

// Reconnects on return from a pause, and just in the main menu. Going into a pause merely logs the
// state.
void ChatManager::OnApplicationPause(bool paused) {
  if (!LevelManager::IsMainMenu()) {
    engine::Log::Warning("ChatManager: the chat is not reconnected during a game");
    return;
  }
  MakeClient();
  engine::Log::Info(std::string("ChatManager state: ") + std::string(services::chat::ToString(ChatClient->State())));
  if (!paused && !IsConnected() && !IsConnecting()) {
    engine::Log::Info("ChatManager disconnected, resuming");
    ConnectChat();
  }
}

void ChatManager::OnApplicationQuit() {
  if (ChatClient) ChatClient->Disconnect();
}

// Disconnects before the base class runs its own teardown. A client may already have been
// disconnected by OnApplicationQuit.
void ChatManager::OnDestroy() {
  if (ChatClient) ChatClient->Disconnect();
  Singleton<ChatManager>::OnDestroy();
}

void ChatManager::DebugReturn(services::chat::ChatDebugLevel level, const std::string& message) {
  Helpers::DebugLog("DebugReturn: " + std::string(services::chat::ToString(level)) + " msg: " + message);
}

void ChatManager::OnChatStateChange(ChatClientState state) {
  Helpers::DebugLog("OnChatStateChangeg: " + std::string(services::chat::ToString(state)));
}

// Subscriptions are requested anew on each connection, with up to HISTORY_COUNT older messages
// that ShowChatWindow can show later.
void ChatManager::OnConnected() {
  engine::Log::Info("OnConnected");
  ChatClient->Subscribe({std::string(CHANNEL_GLOBAL), GetCountryForChat()}, HISTORY_COUNT);
  if (const SocialManager* social = engine::FindObjectOfType<SocialManager>())
    if (social->cacheFriends && !social->cacheFriends->empty()) AddFriends(*social->cacheFriends);
}

void ChatManager::OnDisconnected(services::chat::ChatDisconnectCause) { engine::Log::Info("OnDisconnected"); }

void ChatManager::OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                                const std::vector<std::string>& messages) {
  Helpers::DebugLog("OnGetMessages");
  // Messages for other channels are ignored here; GetOldMessages reads a channel's history from
  // the client when its view is opened.
  if (!activeChannel || *activeChannel != channelName) return;
  SetChatBadge(static_cast<int>(messages.size()));
  if (UIChat* window = chatPanel.Get()) window->ReceiveMessageThreaded(senders, messages);
}

void ChatManager::OnPrivateMessage(const std::string& sender, const std::string& message,
                                   const std::string& channelName) {
  // A private line is the two players' business: its text stays out of the log.
  Helpers::DebugLog("OnPrivateMessage: from " + sender + " on " + channelName);
  if (message == REFRESH_SOCIAL_DATA) {
    engine::Log::Warning("Received request to refresh friends");
    const float now = engine::Time::realtimeSinceStartup();
    // The time is stored when a signal is accepted, not when one is dropped. With signals at 10,
    // 12 and 13.5 seconds, the second is dropped after 2 seconds and the third passes after 3.5.
    // The field starts at -1000, so the first signal passes even right after launch.
    if (now - lastRefreshSignal_ < REFRESH_SIGNAL_INTERVAL) return;
    lastRefreshSignal_ = now;
    if (CloudManager* cloud = CloudManager::Live()) cloud->RefreshSocialData();
    return;
  }
  // In the private view the latest sender's channel becomes the active one; in the other views the
  // player's channel is left alone.
  if (CurrentView == ChatView::Private && ChatClient)
    ActiveChannel(ChatClient->GetPrivateChannel(channelName));
}

void ChatManager::OnStatusUpdate(const std::string& user, std::int32_t status, bool, const std::string& message) {
  Helpers::DebugLog("OnStatusUpdate: user " + user + " is: " + std::to_string(status) + " msg: " + message);
  // This number is a signal and not an online state, so it is kept out of friendsStates.
  if (status == static_cast<int>(ChatStates::RefreshFriendsList)) {
    engine::Log::Warning("Received request to refresh friends");
    return;
  }
  if (!friendsStates || friendsStates->empty()) return;
  // Updates listed friends without adding strangers. The lookup uses the full user id, as
  // AddFriends stored it.
  if (const auto it = friendsStates->find(user); it != friendsStates->end()) it->second = status;
  if (UIChat* window = chatPanel.Get()) window->AddOnlineFriends(friendsStates);
}

// results may be shorter than channels; a channel without a result is logged as False.
void ChatManager::OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) {
  for (std::size_t i = 0; i < channels.size(); ++i)
    Helpers::DebugLog("OnSubscribed: " + channels[i] + " " + (i < results.size() && results[i] ? "True" : "False"));
}

void ChatManager::OnUnsubscribed(const std::vector<std::string>& channels) {
  for (const auto& channel : channels) Helpers::DebugLog("OnUnsubscribed: " + channel);
}
