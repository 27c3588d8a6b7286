/*
 * Declares the rating popup with its fixed texts, which OnEnable writes into the labels each time
 * the popup is enabled.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace ui {
class UILabel;
}

// The popup that asks the player to rate the game.
class UIRatePopup : public engine::Component {
 public:
  static constexpr const char* RATE = "How many stars would you give Ashfang?";
  static constexpr const char* ASK = "Please rate us to support future updates! It will only take a few seconds.";
  static constexpr const char* RATE_13 = "Rate 1-3";
  static constexpr const char* RATE_45 = "RATE 4 or 5";
  static constexpr const char* LATER = "Later";
  // Seconds between a choice and the popup being switched off.
  static constexpr float HIDE_DELAY = 1.0f;

  engine::Ref<ui::UILabel> lblTitle;
  engine::Ref<ui::UILabel> lblMessage;
  engine::Ref<ui::UILabel> lblRate13;
  engine::Ref<ui::UILabel> lblRate45;
  engine::Ref<ui::UILabel> lblLater;

  void OnEnable() override;
  void Rate13();
  void Rate45();
  void Later();

  const engine::MessageTable* Messages() const override;

 private:
  // Shared last step of the three choices; it returns at once, and the object goes inactive later.
  void Hide();
};
