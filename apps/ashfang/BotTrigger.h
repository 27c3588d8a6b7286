#pragma once

namespace ui {
class UiDriver;
}

// The bot's finger on the trigger: the HUD's shoot button, which a phone player holds, or the
// engine's fire button where the HUD shows none. Counts the frames it is held.
class BotTrigger {
 public:
  static constexpr const char* SHOOT_BUTTON = "btnShoot";
  static constexpr const char* FIRE_BUTTON = "Fire";

  explicit BotTrigger(ui::UiDriver& ui) : ui_(ui) {}

  void Set(bool on);
  bool Held() const { return held_; }
  long long Frames() const { return frames_; }

 private:
  ui::UiDriver& ui_;
  bool held_ = false;
  bool onHud_ = false;
  long long frames_ = 0;
};
