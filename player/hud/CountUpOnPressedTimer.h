#pragma once

#include "engine/Component.h"
#include "ui/Delegate.h"

// Counts up while its button is held and raises OnPressedTimerFinished once the count reaches
// Duration. A release resets the count to 0.
class CountUpOnPressedTimer : public engine::Component {
 public:
  ui::Delegate<> OnPressedTimerFinished;
  ui::Delegate<> OnPressedTimerOutOfRange;
  float Duration = 0.0f;
  float CurrentTime = 0.0f;
  bool isPressed = false;
  bool isRunning = false;
  bool isFinished = false;

  bool IsFinished() const { return isFinished; }
  void StartTimer(float seconds);
  void Reset() { CurrentTime = 0.0f; }
  void SendPress(bool pressed) { isPressed = pressed; }
  void Finish();

  void Update() override;
};
