#pragma once

#include "ui/UIWidget.h"

namespace ui {

// The aiming crosshair: its colour is the widget's, its gap is CurrentSpread. Spread(amount)
// widens it within [MinSpread, MaxSpread]; it closes back to MinSpread by SpreadSpeed units a
// second of game time.
class Crosshair : public UIWidget {
 public:
  float CurrentSpread = 0.0f;
  float SpreadSpeed = 10.0f;
  float MinSpread = 0.0f;
  float MaxSpread = 40.0f;

  void Spread(float amount);
  void Update() override;
};

}  // namespace ui
