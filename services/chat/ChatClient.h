#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/chat/ChatChannel.h"
#include "services/chat/ChatClientListener.h"
#include "services/chat/ChatMessages.h"
#include "services/chat/EnetLibrary.h"

struct _ENetHost;
struct _ENetPeer;

namespace services::chat {

// Client of the chat service. It does its work only inside the calls made to it: Service,
// called once a frame on the main thread, sends and receives and delivers the listener's
// notices. Requests made while not connected are refused (false) and send nothing.
class ChatClient {
 public:
  // A game that steps its frames in lockstep: each Service first waits for the answers owed to
  // requests made before it (the welcome of a connect, a subscription, a private message's own
  // copy), so that they land at the same frame however long the server took. Process-wide.
  static void SetLockstep(bool on) { lockstep_.store(on, std::memory_order_relaxed); }
  static bool Lockstep() { return lockstep_.load(std::memory_order_relaxed); }
  // The longest such a wait lasts before the frame goes on without the answer.
  static constexpr std::chrono::seconds kAnswerWait{30};

  explicit ChatClient(ChatClientListener& listener);
  ~ChatClient();
  ChatClient(const ChatClient&) = delete;
  ChatClient& operator=(const ChatClient&) = delete;

  // Where Connect goes; "127.0.0.1" and port 0 until set.
  void SetServer(std::string host, std::uint16_t port);
  // Starts connecting under `userId` (backend id + "{*}" + clean name), proven by the
  // backend's ticket for the same player. False, with nothing started, while connecting or
  // connected, when the id's name is not of the valid form, or when the server's host does
  // not resolve; a server that does not answer is reported later, as ConnectFailed.
  bool Connect(const std::string& appId, const std::string& appVersion, const std::string& userId,
               const std::string& ticket);
  // Leaves at once: the state is disconnected and the notices have run when it returns, and
  // Connect may follow, for instance under a new name. The goodbye to the server is
  // finished by later Service steps.
  void Disconnect();
  // Hands the server a fresh ticket of the same player before the connection's one runs out
  // (the listener's OnTicketExpiring says when); false when not connected.
  bool RenewTicket(const std::string& ticket);
  void Service();

  ChatClientState State() const { return state_; }
  bool CanChat() const { return state_ == ChatClientState::Connected; }
  const std::string& UserId() const { return userId_; }
  ChatDisconnectCause DisconnectedCause() const { return disconnectedCause_; }

  bool Subscribe(const std::vector<std::string>& channels, int messagesFromHistory);
  bool Unsubscribe(const std::vector<std::string>& channels);
  bool PublishMessage(const std::string& channelName, const std::string& message);
  bool SendPrivateMessage(const std::string& target, const std::string& message);
  // Long lists go out in several requests, each within the service's packet size; ids
  // longer than a user id can be are left out.
  bool AddFriends(const std::vector<std::string>& userIds);
  bool RemoveFriends(const std::vector<std::string>& userIds);

  // The joined public channel or else the private channel of that name; null when there is
  // none.
  const ChatChannel* GetChannel(const std::string& name) const;
  const ChatChannel* GetPublicChannel(const std::string& name) const;
  const ChatChannel* GetPrivateChannel(const std::string& name) const;
  const std::map<std::string, ChatChannel>& PublicChannels() const { return publicChannels_; }
  const std::map<std::string, ChatChannel>& PrivateChannels() const { return privateChannels_; }

  // Lines kept per channel on this side.
  void SetMessageLimit(std::size_t limit) { messageLimit_ = limit; }

 private:
  struct HostDeleter {
    void operator()(_ENetHost* host) const;
  };
  // A connection this client left, kept until the server acknowledges the goodbye.
  struct Closing {
    std::unique_ptr<_ENetHost, HostDeleter> host;
    _ENetPeer* peer = nullptr;
    std::chrono::steady_clock::time_point deadline;
  };

  bool SendRequest(const ChatMessage& message);
  template <class Request>
  bool SendIdsInParts(const std::vector<std::string>& userIds);
  void SetState(ChatClientState state);
  // Drops the connection and reports it; `notifyServer` sends the transport's goodbye.
  void Close(ChatDisconnectCause cause, bool notifyServer);
  void Handle(const ChatMessage& message);
  // The message itself, or the whole message its last piece completes; nothing when the
  // pieces do not fit together (`pending` is set while pieces are still to come).
  std::optional<ChatMessage> Assemble(ChatMessage message, bool& pending);
  void ServiceClosing();
  // Services the connection's events once; false when there were none to take.
  bool ServiceEvents(std::uint64_t generation, int waitMs);
  // Requests whose answer a lockstep Service waits for, by the answer's message index.
  void Await(std::size_t answerIndex);
  void Answered(const ChatMessage& message);

  static inline std::atomic<bool> lockstep_{false};
  std::deque<std::size_t> awaited_;
  std::uint64_t answered_ = 0;

  ChatClientListener& listener_;
  EnetLibrary library_;
  std::string host_ = "127.0.0.1";
  std::uint16_t port_ = 0;
  std::unique_ptr<_ENetHost, HostDeleter> enetHost_;
  _ENetPeer* peer_ = nullptr;
  // Changes whenever the connection is made or dropped, so a notice that reconnects stops
  // the loop that delivered it from reading the new connection's events as the old one's.
  std::uint64_t generation_ = 0;
  ChatClientState state_ = ChatClientState::Disconnected;
  ChatDisconnectCause disconnectedCause_ = ChatDisconnectCause::None;
  std::string userId_;
  std::string appId_;
  std::string appVersion_;
  std::string ticket_;
  std::size_t messageLimit_ = kDefaultMaxHistory;
  std::map<std::string, ChatChannel> publicChannels_;
  std::map<std::string, ChatChannel> privateChannels_;
  std::vector<Closing> closing_;
  // Far above the largest answer a server builds (16 channels of full history).
  static constexpr std::size_t kMaxAssembledBytes = 16 * 1024 * 1024;
  std::string assembly_;
  std::size_t assemblyExpected_ = 0;
};

}  // namespace services::chat
