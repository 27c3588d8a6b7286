#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "multiplayer/flags/FlagType.h"
#include "services/rooms/RoomValue.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class UILabel;
}
namespace services::rooms {
class RoomClient;
}

// The match's news ticker. Any peer announces an event to every peer through the server; each
// receiver writes the line in its own language and colours. The newest lines show, at most
// MAX_MESSAGES of them, and the oldest goes every CLEAR_INTERVAL seconds of game time.
class NetworkNewsfeed : public Singleton<NetworkNewsfeed> {
 public:
  // The feed's scene view (scene views belong to the master).
  static constexpr std::int32_t NEWSFEED_VIEW_ID = 4;
  static constexpr int maxMessages = 7;
  static constexpr float CLEAR_INTERVAL = 10.0f;

  engine::Ref<ui::UILabel> lblMessage;
  bool clearMessages = false;

  // ---- Senders: one call to every peer, through the server ----
  // Sent only while connected to the room service.
  void AddJoinedLeft(const std::string& playerName, bool joined);
  void AddKilledBy(const std::string& killedName, const std::string& cause, bool zombie);
  void AddKilledByTeam(std::uint8_t killedTeam, const std::string& killedName, std::uint8_t killerTeam,
                       const std::string& killerName);
  void AddJoinedTeam(const std::string& playerName, std::uint8_t newTeam, std::uint8_t oldTeam);
  void AddFlagEvent(std::uint8_t playerTeam, const std::string& playerName, std::uint8_t flagTeam, FlagEvent event);

  // ---- The lines each receiver composes; none for an event that makes no line ----
  static std::string JoinedOrLeftLine(std::string_view playerName, bool joined);
  static std::string KilledByLine(std::string_view killedName, std::string_view cause, bool zombie);
  static std::string KilledByTeamLine(std::uint8_t killedTeam, std::string_view killedName, std::uint8_t killerTeam,
                                      std::string_view killerName);
  static std::string JoinedTeamLine(std::string_view playerName, std::uint8_t newTeam, std::uint8_t oldTeam);
  static std::optional<std::string> FlagLine(std::uint8_t playerTeam, std::string_view playerName,
                                             std::uint8_t flagTeam, std::uint8_t event);
  // Names arrive from other peers: their brackets and symbols are shown as written, never read
  // as the label's markup.
  static std::string EscapeMarkup(std::string_view text);

  void AddMessage(const std::string& line);
  void DisplayMessages();
  // The lines on show, oldest first.
  const std::deque<std::string>& Lines() const { return messages; }

  // The feed's calls on every peer, and the network manager's leave line.
  static void RegisterRoomCalls(services::rooms::RoomClient& client);

  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine ClearMessages();
  void Send(const std::string& method, std::vector<services::rooms::Value> args) const;

  std::deque<std::string> messages;
  std::mutex messagesLock;
};
