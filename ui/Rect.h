#pragma once

#include "engine/Math.h"

#include <algorithm>

namespace ui {

// An axis-aligned rectangle in a widget's local space: x, y is the bottom-left corner, y grows up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  engine::Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const engine::Vector2& p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  bool empty() const { return width <= 0 || height <= 0; }

  static Rect FromMinMax(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
  static Rect Union(const Rect& a, const Rect& b) {
    return FromMinMax(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()), std::max(a.xMax(), b.xMax()),
                      std::max(a.yMax(), b.yMax()));
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace ui
