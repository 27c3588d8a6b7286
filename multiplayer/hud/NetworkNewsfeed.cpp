/*
 * Carries a match event from a sender to a line of text on each peer's label. An Add method packs
 * raw names, teams and flags into values and Send passes them to the room client; the handlers set
 * up by RegisterRoomCalls unpack them on arrival, build the line with one of the static composers
 * and hand it to AddMessage. Localisation, colouring and escaping thus happen on the receiving
 * side. AddMessage and the ClearMessages routine both change the message queue and then redraw the
 * label from it.
 */
#include "multiplayer/hud/NetworkNewsfeed.h"

#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "engine/Log.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "services/rooms/RoomClient.h"
#include "ui/UILabel.h"

using services::rooms::RpcInfo;
using services::rooms::RpcTarget;
using services::rooms::Value;
using services::rooms::ValueType;

namespace {

// A zero-width space after each opening bracket and each colon: the label no longer finds a
// code or a symbol there, and the reader sees the same characters.
constexpr std::string_view kInert = "\u200B";

// A team for which the helper has no colour gives an empty string, so the name is left out as
// well.
std::string TeamName(std::uint8_t team, std::string_view name) {
  return Helpers::GetColoredPlayerNameTeamString(team, name).value_or(std::string());
}

std::string TeamLocale(std::uint8_t team) { return Helpers::GetTeamColorLocaleString(team).value_or(std::string()); }

// Gives null when the index is past the end or the value holds another type; nothing is converted.
template <class T>
const T* Arg(const std::vector<Value>& args, std::size_t index) {
  return index < args.size() ? std::get_if<T>(&args[index]) : nullptr;
}

}  // namespace

// Works byte by byte, which is sound for UTF-8 because '[' and ':' never occur inside a multibyte
// character. For example, "[a]:b" gains one mark after '[' and one after ':', while ']' stays as
// it is. Escape before adding colour codes, or the codes themselves would be broken.
std::string NetworkNewsfeed::EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    out.push_back(ch);
    if (ch == '[' || ch == ':') out += kInert;
  }
  return out;
}

std::string NetworkNewsfeed::JoinedOrLeftLine(std::string_view playerName, bool joined) {
  return Helpers::GetColoredString(SaveManager::Colors::COLOR_GREEN, EscapeMarkup(playerName)) + " " +
         LocMan::Get(joined ? "UI_MSG_JOINED_THE_GAME" : "UI_MSG_LEFT_THE_GAME");
}

std::string NetworkNewsfeed::KilledByLine(std::string_view killedName, std::string_view cause, bool zombie) {
  return Helpers::GetColoredString(EscapeMarkup(killedName), SaveManager::Colors::COLOR_GREEN,
                                   LocMan::Get(zombie ? "UI_MSG_MAULED_BY" : "UI_MSG_KILLED_BY"), EscapeMarkup(cause),
                                   SaveManager::Colors::COLOR_RED);
}

std::string NetworkNewsfeed::KilledByTeamLine(std::uint8_t killedTeam, std::string_view killedName,
                                              std::uint8_t killerTeam, std::string_view killerName) {
  return TeamName(killedTeam, EscapeMarkup(killedName)) + LocMan::Get("UI_MSG_KILLED_BY") +
         TeamName(killerTeam, EscapeMarkup(killerName));
}

// Team 0 stands for no earlier team: the name is then shown without a team colour, otherwise in
// the colour of the team being left. Only the new team is named in the text.
std::string NetworkNewsfeed::JoinedTeamLine(std::string_view playerName, std::uint8_t newTeam, std::uint8_t oldTeam) {
  const std::string name = EscapeMarkup(playerName);
  return (oldTeam != 0 ? TeamName(oldTeam, name) : name) + " " + LocMan::Get("UI_MSG_JOINED_TEAM") + TeamLocale(newTeam);
}

// The event arrives as a plain byte from another peer, so it may match no FlagEvent; such a value
// falls past the switch and makes no line.
std::optional<std::string> NetworkNewsfeed::FlagLine(std::uint8_t playerTeam, std::string_view playerName,
                                                     std::uint8_t flagTeam, std::uint8_t event) {
  const std::string name = TeamName(playerTeam, EscapeMarkup(playerName));
  switch (static_cast<FlagEvent>(event)) {
    case FlagEvent::TAKEN:
    case FlagEvent::DROPPED:
    case FlagEvent::RETURNED: {
      const char* key = event == static_cast<std::uint8_t>(FlagEvent::TAKEN)     ? "UI_MSG_PICKED_UP"
                        : event == static_cast<std::uint8_t>(FlagEvent::DROPPED) ? "UI_MSG_DROPPED"
                                                                                 : "UI_MSG_RETURNED";
      return name + " " + LocMan::Get(key) + " " + TeamLocale(flagTeam) + " " + LocMan::Get("UI_MSG_FLAG");
    }
    // Scoring has a shorter sentence: it ends with the team's name and leaves out the word for the
    // flag.
    case FlagEvent::SCORED:
      return name + " " + LocMan::Get("UI_MSG_SCORES") + " " + TeamLocale(flagTeam);
  }
  return std::nullopt;
}

// Without a room client the event is dropped, not queued. The target includes the sender, so the
// announcing peer gets its own line through the same handler and must not call AddMessage as well.
void NetworkNewsfeed::Send(const std::string& method, std::vector<Value> args) const {
  if (!RoomConnection::HasClient()) return;
  RoomConnection::Client().Rpc(NEWSFEED_VIEW_ID, method, RpcTarget::All, std::move(args));
}

void NetworkNewsfeed::AddJoinedLeft(const std::string& playerName, bool joined) {
  // Joining and leaving happen around connection changes, so this sender also asks for a live
  // connection, which Send does not check.
  if (!RoomConnection::HasClient() || !RoomConnection::Client().IsConnected()) return;
  Send("RPC_AddJoinedOrLeft", {playerName, joined});
}

void NetworkNewsfeed::AddKilledBy(const std::string& killedName, const std::string& cause, bool zombie) {
  Send("RPC_AddKilledBy", {killedName, cause, zombie});
}

void NetworkNewsfeed::AddKilledByTeam(std::uint8_t killedTeam, const std::string& killedName, std::uint8_t killerTeam,
                                      const std::string& killerName) {
  Send("RPC_AddKilledByTeam", {killedTeam, killedName, killerTeam, killerName});
}

void NetworkNewsfeed::AddJoinedTeam(const std::string& playerName, std::uint8_t newTeam, std::uint8_t oldTeam) {
  Send("RPC_AddJoinedTeam", {playerName, newTeam, oldTeam});
}

void NetworkNewsfeed::AddFlagEvent(std::uint8_t playerTeam, const std::string& playerName, std::uint8_t flagTeam,
                                   FlagEvent event) {
  // The order and types here must stay in step with the signature registered under the same name;
  // the cast makes the event travel as a byte.
  Send("RPC_AddFlagByTeam", {playerTeam, playerName, flagTeam, static_cast<std::uint8_t>(event)});
}

void NetworkNewsfeed::AddMessage(const std::string& line) {
  {
    const std::lock_guard lock(messagesLock);
    messages.push_back(line);
    // One line is added per call, so dropping one is enough to keep the limit: the eighth line
    // makes the size 8, and removing the front leaves the newest 7.
    if (static_cast<int>(messages.size()) > maxMessages) messages.pop_front();
  }
  DisplayMessages();
}

// Rebuilds the whole text from the queue, so an empty queue blanks the label. Without a label the
// queue is still kept.
void NetworkNewsfeed::DisplayMessages() {
  ui::UILabel* label = lblMessage.Get();
  if (!label) return;
  std::string text;
  for (const std::string& line : messages) text += line + "\n";
  label->SetText(std::move(text));
}

// The interval runs on its own clock and is not tied to when a line arrived: a line added to an
// empty feed 9 seconds into the wait goes about 1 second later.
engine::Routine NetworkNewsfeed::ClearMessages() {
  while (clearMessages) {
    co_await engine::WaitForSeconds(CLEAR_INTERVAL);
    // The flag may have been cleared during the wait, and then the remaining lines are left alone.
    if (!clearMessages) break;
    if (messages.empty()) continue;
    {
      const std::lock_guard lock(messagesLock);
      messages.pop_front();
    }
    DisplayMessages();
  }
}

void NetworkNewsfeed::RegisterRoomCalls(services::rooms::RoomClient& client) {
  using T = ValueType;
  // Wraps each handler with the same two checks: the call must be addressed to the feed's view,
  // and a feed must exist in the scene. The feed is looked up for each call, so the registration
  // is tied to no instance. The handler is copied into the lambda because it outlives this
  // function, while the client reference is used only during registration.
  const auto on = [&client](const std::string& method, services::rooms::RpcSignature signature,
                            std::function<void(NetworkNewsfeed&, const std::vector<Value>&)> act) {
    client.RegisterRpc(method, std::move(signature), [act](const RpcInfo& info, const std::vector<Value>& args) {
      if (info.viewId != NEWSFEED_VIEW_ID) return;
      if (NetworkNewsfeed* feed = engine::FindObjectOfType<NetworkNewsfeed>()) act(*feed, args);
    });
  };
  // The types listed here must match those read through Arg, whose result is dereferenced without
  // a null test.
  on("RPC_AddJoinedOrLeft", {T::String, T::Bool}, [](NetworkNewsfeed& feed, const std::vector<Value>& a) {
    feed.AddMessage(JoinedOrLeftLine(*Arg<std::string>(a, 0), *Arg<bool>(a, 1)));
    // This call also serves as the signal to refresh the player list, so it does more than write a
    // line.
    if (NetworkManager* network = NetworkManager::Instance()) network->RefreshPlayerList();
  });
  on("RPC_AddKilledBy", {T::String, T::String, T::Bool}, [](NetworkNewsfeed& feed, const std::vector<Value>& a) {
    feed.AddMessage(KilledByLine(*Arg<std::string>(a, 0), *Arg<std::string>(a, 1), *Arg<bool>(a, 2)));
  });
  on("RPC_AddKilledByTeam", {T::Byte, T::String, T::Byte, T::String},
     [](NetworkNewsfeed& feed, const std::vector<Value>& a) {
       feed.AddMessage(KilledByTeamLine(*Arg<std::uint8_t>(a, 0), *Arg<std::string>(a, 1), *Arg<std::uint8_t>(a, 2),
                                        *Arg<std::string>(a, 3)));
     });
  on("RPC_AddJoinedTeam", {T::String, T::Byte, T::Byte}, [](NetworkNewsfeed& feed, const std::vector<Value>& a) {
    feed.AddMessage(JoinedTeamLine(*Arg<std::string>(a, 0), *Arg<std::uint8_t>(a, 1), *Arg<std::uint8_t>(a, 2)));
  });
  on("RPC_AddFlagByTeam", {T::Byte, T::String, T::Byte, T::Byte}, [](NetworkNewsfeed& feed, const std::vector<Value>& a) {
    if (auto line = FlagLine(*Arg<std::uint8_t>(a, 0), *Arg<std::string>(a, 1), *Arg<std::uint8_t>(a, 2),
                             *Arg<std::uint8_t>(a, 3)))
      feed.AddMessage(*line);
  });
}

void NetworkNewsfeed::Awake() {
  if (RoomConnection::HasClient()) RegisterRoomCalls(RoomConnection::Client());
  // Captures no feed: the hook finds the current one when it fires, and does nothing if there is
  // none.
  NetworkManager::Hooks().addJoinedLeft = [](const std::string& nickName, bool joined) {
    if (NetworkNewsfeed* feed = engine::FindObjectOfType<NetworkNewsfeed>()) feed->AddJoinedLeft(nickName, joined);
  };
}

void NetworkNewsfeed::Start() {
  if (ui::UILabel* label = lblMessage.Get()) label->SetText("");
  // Must be set before the routine starts, as its loop ends at once when the flag is false.
  clearMessages = true;
  StartCoroutine(ClearMessages());
}

void NetworkNewsfeed::OnDisable() { clearMessages = false; }
