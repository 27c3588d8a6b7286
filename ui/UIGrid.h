#pragma once

#include "ui/UIChildLayout.h"
#include "ui/UIWidget.h"

#include <vector>

namespace engine {
class Transform;
}

namespace ui {

// Lays its children out in cells of a fixed size, in child order (or sorted), row by row
// (Horizontal) or column by column (Vertical), maxPerLine to a line (0: one line).
class UIGrid : public UIChildLayout {
 public:
  enum class Arrangement { Horizontal, Vertical };
  enum class Sorting { None, Alphabetic, Horizontal, Vertical, Custom };

  Arrangement arrangement = Arrangement::Horizontal;
  Sorting sorting = Sorting::None;
  UIWidget::Pivot pivot = UIWidget::Pivot::TopLeft;
  int maxPerLine = 0;
  float cellWidth = 200.0f;
  float cellHeight = 200.0f;

  // The children that take cells, in layout order.
  std::vector<engine::Transform*> GetChildList() const;
  void Reposition() override;
};

}  // namespace ui
