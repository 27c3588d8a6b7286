// The match's countdowns, kept on the manager's own object.
#include "multiplayer/NetworkManager.h"

#include "engine/Log.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/NetworkTimer.h"
#include "multiplayer/RoomConnection.h"

// Adds the component on first use and reuses it afterwards. The type is set before the caller can
// start the timer, because the duration and the reference time are both chosen by it.
NetworkTimer* NetworkManager::TimerOf(TimerType type, engine::Ref<NetworkTimer>& slot) {
  if (!slot) slot = gameObject().AddComponent<NetworkTimer>();
  slot->TimrType = type;
  return slot.Get();
}

NetworkTimer* NetworkManager::GetRoundTimer() { return TimerOf(TimerType::ROUND, roundTimer_); }
NetworkTimer* NetworkManager::GetRespawnTimer() { return TimerOf(TimerType::RESPAWN, respawnTimer_); }
NetworkTimer* NetworkManager::GetReadyTimer() { return TimerOf(TimerType::GET_READY, readyTimer_); }

// Starts no timer once the match has ended. The player's own timers just start; a round also
// publishes or reads the round's state and sets off the spawning in zombie games.
void NetworkManager::StartTimer(TimerType type) {
  GameManager* game = GameManager::Instance();
  if (game && game->IsGameEnded) return;
  switch (type) {
    case TimerType::GET_READY: GetReadyTimer()->StartTimer(); return;
    case TimerType::RESPAWN: GetRespawnTimer()->StartTimer(); return;
    case TimerType::WARMUP: return;
    case TimerType::ROUND: break;
  }
  NetworkTimer* round = GetRoundTimer();
  services::rooms::RoomClient& client = Client();
  const services::rooms::CurrentRoom* room = client.Room();
  const bool master = IsMasterClient();
  // Read before the timer is started below, as starting it would change the answer. A round
  // already running keeps its start time and its countdown.
  const bool running = round->IsRunning();
  if (master && room) {
    // The round's start and its reference go out in one table, so that no peer ever sees the
    // round started with no start time.
    services::rooms::PropertyTable table = room->properties;
    MatchOptions::SetCustomProperty(table, CustomProperties::ROUND_STARTED, std::int32_t{1});
    // One reading serves the published START_TIME and the local timer, so the master counts from
    // the same number as its peers.
    const float now = PublishedNow();
    if (!running) MatchOptions::SetCustomProperty(table, CustomProperties::START_TIME, now);
    client.SetRoomProperties(table);
    if (game) game->IsMatchRunning = true;
    // StartTimer would go through Refresh, which on the master publishes another, later start
    // time.
    if (!running) round->StartFrom(now);
  } else if (room && game) {
    game->IsMatchRunning =
        MatchOptions::AsInt(services::rooms::FindProperty(room->properties, CustomProperties::ROUND_STARTED)).value_or(0) == 1;
  }
  if (game && game->IsZombieGame()) {
    if (master) {
      if (Hooks().startMasterSpawn) Hooks().startMasterSpawn();
    } else if (Hooks().setReadyToSpawn) {
      Hooks().setReadyToSpawn();
    }
  }
  if (!master && !running) round->StartTimer();
}

// Whole seconds, cut and not rounded: 15.9 gives 15 and is logged, 16.2 gives 16 and is not. It
// reads the slot directly, so asking does not create a timer.
int NetworkManager::GetRemainingRoundTime() {
  if (!roundTimer_) return 0;
  const int left = static_cast<int>(roundTimer_->CurrentTime);
  if (left <= 15) engine::Log::Info("GetRemainingRoundTime: " + std::to_string(left));
  return left;
}
