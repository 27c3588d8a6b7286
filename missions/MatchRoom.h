#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the match half of the mission controller asks of the joined room and of the match layer,
// which sits above this folder. The match layer registers its implementation for the running
// engine while the match scene lives; without one the controller acts as if no room were
// joined.
class MatchRoom {
 public:
  virtual ~MatchRoom() = default;

  // The joined room as the controller reads it at the start.
  struct RoomState {
    std::string name;
    std::string map;                // "C0"
    std::optional<int> mode;        // "C1" as a game mode; none when it does not read as one
    std::optional<int> custom;      // "C3" as an integer; none when it does not parse
  };
  // One room player, in the room's order, with the score of its networked player.
  struct RankedPlayer {
    std::string userId;
    std::string nickName;
    int score = 0;
  };
  // One networked player of the scene.
  struct TeamMember {
    int team = 0;
    int kills = 0;
  };

  virtual bool IsConnectedAndInRoom() const = 0;
  // Asks the room service to connect again and rejoin the last room.
  virtual void Reconnect() = 0;
  virtual RoomState ReadRoom() const = 0;
  // The room's name kept across scenes for a rejoin; the next-game flag cleared.
  virtual void EnterRoom(const std::string& roomName) = 0;

  virtual bool IsMasterClient() const = 0;
  virtual int PlayerCount() const = 0;
  // An integer room property; none when absent or not an integer, or when not in a room.
  virtual std::optional<int> RoomInt(std::string_view key) const = 0;
  // The master writes one integer room property and pushes the table.
  virtual void SetRoomInt(std::string_view key, int value) = 0;
  // A room property as text; none when not in a room or the room has no properties.
  virtual std::optional<std::string> RoomText(std::string_view key) const = 0;

  // The round's countdown: starts the ROUND timer through the match's timer rules, and
  // subscribes the controller to its end exactly once (a later subscription replaces it).
  virtual void StartRoundTimer() = 0;
  virtual void SubscribeRoundFinished() = 0;

  // The end of a round on this peer.
  virtual void CloseRoom() = 0;
  virtual void KillAllZombies() = 0;
  virtual void StopZombieLoops() = 0;
  virtual void ShowResults() = 0;

  // Scores: none for a room without a player list or a scene without a networked-player list.
  virtual std::optional<std::vector<RankedPlayer>> RankedPlayers() const = 0;
  virtual std::vector<TeamMember> TeamMembers() const = 0;
  virtual std::string LocalUserId() const = 0;
  virtual std::string LocalNickName() const = 0;

  // The sprite of a mode's icon; empty for a mode without one.
  virtual std::string GameModeIcon(int mode) const = 0;
  // Leaves the match scene: the local player's objects go, then the matchmaking scene for the
  // next game or the menu loads.
  virtual void LeaveMatchScene() = 0;

  static MatchRoom* Current();
  static void Register(MatchRoom& room);
  static void Unregister(const MatchRoom& room);
};
