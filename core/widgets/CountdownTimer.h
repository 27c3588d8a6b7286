#pragma once

#include "engine/Component.h"
#include "ui/Delegate.h"

#include <string>

// Counts whole seconds down on the level's clock (the time since the current level loaded) and
// raises OnCountdownTimerFinished once when it reaches zero. Driven by the physics step.
class CountdownTimer : public engine::Component {
 public:
  ui::Delegate<> OnCountdownTimerFinished;

  int Duration = 0;          // seconds, set by StartTimer
  float CurrentTime = 0.0f;  // the remaining seconds as last computed; 0 after the end
  float referenceTime = 0.0f;  // the level time at which the countdown (re)started
  bool isRunning = false;
  bool isFinished = false;  // has ended since the last start

  void StartTimer(int seconds);
  void Refresh();
  void Stop() { isRunning = false; }
  bool IsRunning() const { return isRunning; }
  // Minutes and seconds ("01:05"), or the seconds alone.
  std::string GetCurrentTimeConverted(bool includeMinutes) const;
  // More than 4 s have passed since the level loaded.
  static bool GetTimeServed();
  void OnTimerFinished() { OnCountdownTimerFinished.Invoke(); }

  void FixedUpdate() override;
};
