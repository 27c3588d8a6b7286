#pragma once

#include "engine/Math.h"

#include <string>

namespace ui {

// A floating text as it was added: the text and the look the widget had at that moment.
struct FloatingText {
  std::string text;
  engine::Color color;
  float stay = 0.0f;
  std::string iconName;
  engine::Vector2 iconSize{0, 0};
  float iconOffset = 0.0f;
  int fontSize = 0;
};

}  // namespace ui
