/*
 * Derives the remaining time from the level clock at each physics step instead of summing steps,
 * so no error builds up; StartTimer sets the reference point.
 */
#include "core/widgets/CountdownTimer.h"

#include "core/Helpers.h"
#include "engine/Culture.h"
#include "engine/Time.h"

namespace {
constexpr float kServedSeconds = 4.0f;
}

void CountdownTimer::StartTimer(int seconds) {
  Duration = seconds;
  Helpers::DebugLog("CountdownTimer: starting timer with countdown: " + engine::Culture::Current().FormatInt(seconds));
  Refresh();
  isRunning = true;
  isFinished = false;
}

void CountdownTimer::Refresh() { referenceTime = engine::Time::timeSinceLevelLoad(); }

std::string CountdownTimer::GetCurrentTimeConverted(bool includeMinutes) const {
  return Helpers::GetCalculateTimeFormat(CurrentTime, includeMinutes);
}

bool CountdownTimer::GetTimeServed() { return engine::Time::timeSinceLevelLoad() > kServedSeconds; }

void CountdownTimer::FixedUpdate() {
  if (!isRunning) return;
  // Started at 5 with a duration of 10, the clock at 8 leaves 7.
  const float remaining = referenceTime + static_cast<float>(Duration) - engine::Time::timeSinceLevelLoad();
  if (remaining > 0.0f) {
    CurrentTime = remaining;
    return;
  }
  // A 2 s countdown started at 1 runs out at 3, restarts there and ends at about 5.
  if (!GetTimeServed()) {
    // A countdown used up while the level is still starting begins again in full.
    Refresh();
    return;
  }
  CurrentTime = 0.0f;
  OnCountdownTimerFinished.Invoke();
  if (!isFinished) {
    isRunning = false;
    isFinished = true;
  }
}
