/*
 * Widens the gap on request and closes it again frame by frame.
 */
#include "ui/Crosshair.h"

#include "engine/Time.h"

#include <algorithm>

namespace ui {

void Crosshair::Spread(float amount) {
  // The inner max keeps the clamp's bounds in order even when MaxSpread is below MinSpread.
  CurrentSpread = std::clamp(CurrentSpread + amount, MinSpread, std::max(MinSpread, MaxSpread));
  MarkAsChanged();
}

void Crosshair::Update() {
  if (CurrentSpread <= MinSpread) {
    CurrentSpread = MinSpread;
    return;
  }
  CurrentSpread = std::max(MinSpread, CurrentSpread - SpreadSpeed * engine::Time::deltaTime());
  MarkAsChanged();
}

}  // namespace ui
