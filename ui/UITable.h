#pragma once

#include "engine/Math.h"
#include "ui/UIChildLayout.h"

#include <vector>

namespace engine {
class Transform;
}

namespace ui {

// Lays its children out by their widgets' own sizes: `columns` to a row (0: one row), each
// column as wide and each row as tall as its largest child, `padding` around every child.
class UITable : public UIChildLayout {
 public:
  enum class Direction { Down, Up };
  enum class Sorting { None, Alphabetic, Custom };

  int columns = 0;
  Direction direction = Direction::Down;
  Sorting sorting = Sorting::None;
  engine::Vector2 padding{0, 0};

  // The children that take places, in layout order.
  std::vector<engine::Transform*> GetChildList() const;
  void Reposition() override;
};

}  // namespace ui
