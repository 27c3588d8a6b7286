#pragma once

#include "engine/Component.h"

namespace ui {

// The screen-blood overlay. BloodAmount is shared by everything that hurts the player and
// fades by itself at fadeSpeed a second of game time; minBloodAmount is a shared floor the
// overlay never shows less than (it keeps blood up at low health).
class BleedBehavior : public engine::Component {
 public:
  static inline float BloodAmount = 0.0f;
  static inline float minBloodAmount = 0.0f;

  float fadeSpeed = 0.5f;

  // What the overlay shows: the blood amount, never below the floor, within [0, 1].
  static float shownAmount();

  void Update() override;
};

}  // namespace ui
