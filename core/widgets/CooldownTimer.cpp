/*
 * Moves a current time towards an end time, one step per Execute call, in the direction set by the
 * type.
 */
#include "core/widgets/CooldownTimer.h"

#include "engine/Log.h"

#include <cmath>

CooldownTimer::CooldownTimer(float time, CoolDownType type) {
  if (time == 0.0f) {
    engine::Log::Error("CooldownTimer constructor: time cannot be 0f!");
    // Both times stay 0 and the state INIT, so the first Execute goes straight to the finish.
    return;
  }
  CooldownType = type;
  if (type == CoolDownType::SUBTRACT) {
    currentTime_ = time;
    coolDownTime_ = 0.0f;
  } else {
    coolDownTime_ = time;
    currentTime_ = 0.0f;
  }
}

void CooldownTimer::Execute(float elapsedSeconds) {
  // One step per call, so a caller that passes no time cannot hang here.
  switch (CooldownType) {
    case CoolDownType::SUBTRACT:
      if (currentTime_ > coolDownTime_) {
        currentTime_ -= elapsedSeconds;
        CurrentState = CoolDownState::RUNNING;
        return;
      }
      break;
    case CoolDownType::ADD:
      // With a time of 1 and steps of 0.5, two calls reach 1.0 and the third finishes.
      if (currentTime_ < coolDownTime_) {
        currentTime_ += elapsedSeconds;
        CurrentState = CoolDownState::RUNNING;
        return;
      }
      break;
    default:
      return;
  }
  // State and times are reset before the event, so handlers already see a stopped timer at 0.
  CurrentState = CoolDownState::STOPPED;
  currentTime_ = 0.0f;
  coolDownTime_ = 0.0f;
  CooldownFinished.Invoke();
}

void CooldownTimer::Stop() {
  CurrentState = CoolDownState::STOPPED;
  currentTime_ = 0.0f;
  coolDownTime_ = 0.0f;
}

int CooldownTimer::GetCurrentTimeRounded() const { return static_cast<int>(std::nearbyint(currentTime_)); }
