#pragma once

#include "engine/Math.h"
#include "ui/FloatingText.h"

#include <string>
#include <vector>

namespace ui {

// One floating text as it was added, for tests and bots.
struct FloatingTextRecord : FloatingText {
  std::string widget;                 // the floating-text widget's object name
  engine::Vector3 position{0, 0, 0};  // the widget's world position when added
  int frame = 0;
};

// Every floating text added while the current engine runs.
class FloatingTextLog {
 public:
  static void Record(FloatingTextRecord record);
  static std::vector<FloatingTextRecord> All();
  static void Clear();
};

}  // namespace ui
