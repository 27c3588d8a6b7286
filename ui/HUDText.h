#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/FloatingText.h"

#include <string>
#include <vector>

namespace ui {

// Floating texts: short entries that appear over the widget, stay, then rise and fade away.
// An entry stays still for its stay time, then rises riseHeight units and fades out over
// fadeSeconds. A negative stay time means the entry rises at once and takes |stay| seconds
// longer to rise and fade. Entries are drawn with the font size, icon and icon offset the
// widget had when they were added; newer entries push older ones up so they never overlap.
// Runs on unscaled time.
class HUDText : public engine::Component {
 public:
  struct Entry : FloatingText {
    float age = 0.0f;     // seconds since added
    float offset = 0.0f;  // rise above the widget's origin, in UI units
    float alpha = 1.0f;
    float scale = 1.0f;
  };

  int fontSize = 20;
  std::string iconName;          // empty: no icon
  engine::Vector2 iconSize{0, 0};
  float iconOffset = 0.0f;       // gap between icon and text
  float riseHeight = 40.0f;
  float fadeSeconds = 1.0f;

  void Add(std::string text, const engine::Color& color, float stayDuration);
  const std::vector<Entry>& entries() const { return entries_; }
  bool isVisible() const { return !entries_.empty(); }
  void Clear() { entries_.clear(); }

  void Update() override;

 private:
  void Animate();

  std::vector<Entry> entries_;  // oldest first
};

}  // namespace ui
