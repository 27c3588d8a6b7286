/*
 * Accumulates frame time while running and pressed, zeroes the count in any running frame found
 * unpressed, and after finishing stays idle until StartTimer rearms it.
 */
#include "player/hud/CountUpOnPressedTimer.h"

#include "core/Helpers.h"
#include "engine/Time.h"

#include <string>

void CountUpOnPressedTimer::StartTimer(float seconds) {
  Duration = seconds;
  CurrentTime = 0.0f;
  Helpers::DebugLog("CountUpOnPressedTimer: starting timer with countdown: " + Helpers::GetFloatAsString(Duration));
  isRunning = true;
  isFinished = false;
}

void CountUpOnPressedTimer::Finish() {
  isFinished = true;
  OnPressedTimerFinished.Invoke();
}

void CountUpOnPressedTimer::Update() {
  if (isFinished || !isRunning) return;
  // Tested before the press state, so a full count finishes even if the button was just released.
  if (CurrentTime >= Duration) {
    isFinished = true;
    if (!OnPressedTimerFinished.empty()) OnPressedTimerFinished.Invoke();
  }
  if (!isPressed) {
    Reset();
    return;
  }
  if (CurrentTime < Duration) CurrentTime += engine::Time::deltaTime();
}
