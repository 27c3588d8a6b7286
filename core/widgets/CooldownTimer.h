#pragma once

#include "ui/Delegate.h"

enum class CoolDownType { ADD = 0, SUBTRACT = 1 };
enum class CoolDownState { INIT = 0, RUNNING = 1, PAUSED = 2, STOPPED = 3 };

// A plain timer the caller advances: counts up to its time (ADD) or down from it (SUBTRACT);
// the call after the one that reached the end stops it and raises CooldownFinished.
class CooldownTimer {
 public:
  CooldownTimer(float time, CoolDownType type);

  CoolDownType CooldownType = CoolDownType::ADD;
  CoolDownState CurrentState = CoolDownState::INIT;
  ui::Delegate<> CooldownFinished;

  void Execute(float elapsedSeconds);
  // Stops without raising the event.
  void Stop();
  // Halves go to the even neighbour.
  int GetCurrentTimeRounded() const;

  float coolDownTime() const { return coolDownTime_; }
  float currentTime() const { return currentTime_; }

 private:
  float coolDownTime_ = 0.0f;
  float currentTime_ = 0.0f;
};
