#pragma once

#include "engine/Component.h"
#include "multiplayer/NetworkEvent.h"
#include "multiplayer/TimerType.h"

#include <functional>
#include <string>

// One match countdown, run by every peer for itself against the room service's shared clock.
// The round counts from the master's "STIM", so that every peer ends it at the same server time;
// the player's own timers record their start in its "RWRT".
class NetworkTimer : public engine::Component {
 public:
  static constexpr int RESPAWN_TIME = 7;
  static constexpr int READY_TIME = 3;
  static constexpr int WARM_UP_TIME = 10;
  // The round's last seconds in which no one may join any more.
  static constexpr float CLOSE_ROOM_SECONDS = 15.0f;

  TimerType TimrType = TimerType::ROUND;
  NetworkEvent<TimerType> OnNetworkTimerFinished;
  int Duration = 0;
  float CurrentTime = 0.0f;
  float referenceTime = 0.0f;
  bool isRunning = false;
  bool isFinished = false;

  // Where the time texts go; the match controller's labels fill these.
  struct Labels {
    std::function<void(const std::string&)> popup;          // get-ready and respawn
    std::function<void(const std::string&)> teamTimer;      // the round in team games
    std::function<void(const std::string&)> objectiveTime;  // the round otherwise
    std::function<void()> objectiveWait;                    // alone, waiting for the round
  };
  static Labels& CurrentLabels();
  // Whether a round with this much time left takes no more joiners.
  static bool ClosesRoom(float left) { return left <= CLOSE_ROOM_SECONDS; }

  void StartTimer();
  // Starts the round from a reference the caller has already published.
  void StartFrom(float reference);
  void Refresh();
  void Stop();
  bool IsRunning() const { return isRunning; }
  std::string GetCurrentTimeConverted() const;
  // One step of the countdown at this server time (the fixed step calls it with the clock's).
  void Tick(float serverTime);

  void FixedUpdate() override;

 private:
  void UpdateLabel();
  int DurationOfKind() const;
};
