/*
 * Turns the wanted fire state into single press and release edges, and sends the release to
 * whichever control took the press.
 */
#include "apps/ashfang/BotTrigger.h"

#include "engine/input/InputInjector.h"
#include "ui/UiDriver.h"

void BotTrigger::Set(bool on) {
  if (on) ++frames_;
  if (on == held_) return;
  held_ = on;
  if (on) {
    onHud_ = static_cast<bool>(ui_.Press(SHOOT_BUTTON, true));
    if (!onHud_) engine::InputInjector::PressButton(FIRE_BUTTON);
  } else {
    if (onHud_) ui_.Press(SHOOT_BUTTON, false);
    else engine::InputInjector::ReleaseButton(FIRE_BUTTON);
    onHud_ = false;
  }
}
