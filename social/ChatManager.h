#pragma once

#include "core/Singleton.h"
#include "core/text/PlayerName.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "services/chat/ChatClientListener.h"
#include "services/cloud/CloudTypes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services::chat {
class ChatChannel;
class ChatClient;
}  // namespace services::chat
class UIChat;
class UITab;

// The chat client's manager: the global and country channels, private messages, the social
// refresh signal between players and the online state of friends. It also owns the rules of
// player names that the chat user id depends on.
class ChatManager : public Singleton<ChatManager>, public services::chat::ChatClientListener {
 public:
  enum class ChatView { Global = 0, Local = 1, Private = 2 };
  enum class ChatStates { FriendRequestSent = 3000, RefreshFriendsList = 3010, SubscribeToPrivate = 4005 };

  // Settings: the chat service's application id and address ("HOST:PORT").
  static constexpr std::string_view APP_ID_SETTING = "chat_app_id";
  static constexpr std::string_view ADDRESS_SETTING = "chat_address";
  static constexpr int HISTORY_COUNT = 100;
  static constexpr std::string_view CHANNEL_GLOBAL = "global";
  static constexpr std::string_view SEPARATOR = "{*}";
  static constexpr std::string_view CHAR_SEPARATOR = "{*}";
  static constexpr std::string_view MSG_TAG_LEFT = "/{";
  static constexpr std::string_view MSG_TAG_RIGHT = "}/";
  // The two tag marks around any run of characters but backslash and double quote, with the
  // braces escaped so the pattern reads as meant.
  static constexpr std::string_view MSG_TAG_REGEX = R"(/\{[^\\"]*\}/)";
  static constexpr std::string_view BAD_CHARS = PlayerName::BAD_CHARS;
  static constexpr std::string_view REFRESH_SOCIAL_DATA = "cc:3010";
  // Refresh signals closer together than this start one refresh, so a flood of them from
  // another player cannot make this client hammer the backend.
  static constexpr float REFRESH_SIGNAL_INTERVAL = 3.0f;

  engine::Ref<UIChat> chatPanel;
  engine::Ref<UITab> countryTab;
  std::unique_ptr<services::chat::ChatClient> ChatClient;
  std::optional<std::map<std::string, int>> friendsStates;
  std::optional<std::string> activeChannel;
  ChatView CurrentView = ChatView::Global;

  ChatManager();
  ~ChatManager() override;

  static std::string AppId();
  void ConnectChat();
  bool IsConnected();
  bool IsConnecting();
  engine::Routine ReconnectCoroutine();

  void ShowChatWindow(int view);
  void HideChat();
  void SetChatPanel(UIChat* window);
  void InitChatPanel();
  void SetCountryTab(UITab* tab);
  void SetCountryFlag();
  static std::string GetCountryForChat();
  const services::chat::ChatChannel* GetChannel(const std::string& name);
  void ActiveChannel(const services::chat::ChatChannel* channel);
  bool IsSubscribedToChannel() const;
  void GetOldMessages();
  void PublishMessage(const std::string& text);
  void SendPrivateMessage(const std::string& userId, const std::string& text);
  void SendCode(const std::string& userId, const std::string& code);
  static std::string AddDateToMessage(const std::string& text);
  static std::string ExtractDateFromMessage(const std::string& message, std::string& text);

  void AddFriends(const std::vector<services::FriendInfo>& records);
  void RemoveFriends(const std::vector<services::FriendInfo>& records);

  static bool IsNameVaild(std::string_view name);
  static std::string CleanName(std::string_view name);
  static std::string GetValueFromUserID(const std::string& userID, bool getID);

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Chat client notices.
  void DebugReturn(services::chat::ChatDebugLevel level, const std::string& message) override;
  void OnChatStateChange(services::chat::ChatClientState state) override;
  void OnConnected() override;
  void OnDisconnected(services::chat::ChatDisconnectCause cause) override;
  void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                     const std::vector<std::string>& messages) override;
  void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channelName) override;
  void OnStatusUpdate(const std::string& user, std::int32_t status, bool gotMessage, const std::string& message) override;
  void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
  void OnUnsubscribed(const std::vector<std::string>& channels) override;
  void OnTicketExpiring(std::int32_t secondsLeft) override;

 private:
  void MakeClient();
  bool ticketPending_ = false;
  float lastRefreshSignal_ = -1000.0f;
};
