#pragma once

#include "engine/Component.h"
#include "missions/MatchRoom.h"

// The match layer's side of the mission controller's match half: the joined room as the
// controller reads it, the round's timer and the zombie spawner behind the controller's calls,
// and the network manager's match hooks and the timers' labels pointed at the controller. It
// lives on the gameplay scene's manager object beside the network manager and the spawner.
class MatchController : public engine::Component, public MatchRoom {
 public:
  // MatchRoom
  bool IsConnectedAndInRoom() const override;
  void Reconnect() override;
  RoomState ReadRoom() const override;
  void EnterRoom(const std::string& roomName) override;
  bool IsMasterClient() const override;
  int PlayerCount() const override;
  std::optional<int> RoomInt(std::string_view key) const override;
  void SetRoomInt(std::string_view key, int value) override;
  std::optional<std::string> RoomText(std::string_view key) const override;
  void StartRoundTimer() override;
  void SubscribeRoundFinished() override;
  void CloseRoom() override;
  void KillAllZombies() override;
  void StopZombieLoops() override;
  void ShowResults() override;
  std::optional<std::vector<RankedPlayer>> RankedPlayers() const override;
  std::vector<TeamMember> TeamMembers() const override;
  std::string LocalUserId() const override;
  std::string LocalNickName() const override;
  std::string GameModeIcon(int mode) const override;
  void LeaveMatchScene() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ConnectHooks();
  bool roundAsked_ = false;
};
