/*
 * Drains the shared blood amount each frame; the floor limits only what is shown, not the drain.
 */
#include "ui/BleedBehavior.h"

#include "engine/Time.h"

#include <algorithm>

namespace ui {

float BleedBehavior::shownAmount() { return std::clamp(std::max(BloodAmount, minBloodAmount), 0.0f, 1.0f); }

void BleedBehavior::Update() {
  if (BloodAmount > 0.0f) BloodAmount = std::max(0.0f, BloodAmount - fadeSpeed * engine::Time::deltaTime());
}

}  // namespace ui
