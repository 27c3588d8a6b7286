/*
 * Places the children in a grid in two passes. The first measures each child and collects the
 * largest width per column and height per row; the second turns those maxima into positions, so no
 * child can be placed before all are measured. The order from GetChildList decides which cell a
 * child gets.
 */
#include "ui/UITable.h"

#include "engine/GameObject.h"
#include "ui/UITools.h"

#include <algorithm>

namespace ui {

std::vector<engine::Transform*> UITable::GetChildList() const {
  std::vector<engine::Transform*> list = ChildrenTakingPart();
  if (sorting == Sorting::Alphabetic) SortByName(list);
  else if (sorting == Sorting::Custom) SortCustom(list);
  return list;
}

void UITable::Reposition() {
  repositionNow = false;
  const std::vector<engine::Transform*> list = GetChildList();
  if (list.empty()) {
    onReposition.Invoke();
    return;
  }
  const int cols = columns > 0 ? columns : static_cast<int>(list.size());
  // Rounds up so that a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
  // rows. The list is not empty here, so cols is at least 1.
  const int rows = (static_cast<int>(list.size()) + cols - 1) / cols;
  std::vector<Rect> bounds;
  std::vector<float> colWidth(static_cast<std::size_t>(cols), 0.0f);
  std::vector<float> rowHeight(static_cast<std::size_t>(rows), 0.0f);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Rect b = UITools::CalculateRelativeWidgetBounds(*list[i], *list[i], !hideInactive);
    bounds.push_back(b);
    const auto c = static_cast<std::size_t>(static_cast<int>(i) % cols);
    const auto r = static_cast<std::size_t>(static_cast<int>(i) / cols);
    colWidth[c] = std::max(colWidth[c], b.width);
    rowHeight[r] = std::max(rowHeight[r], b.height);
  }
  float y = 0.0f;
  for (int r = 0; r < rows; ++r) {
    float x = 0.0f;
    for (int c = 0; c < cols; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * cols + c);
      if (i >= list.size()) break;
      const Rect& b = bounds[i];
      engine::Vector3 p = list[i]->localPosition();
      // Subtracting xMin lines up the widget's left edge rather than the child's origin: bounds
      // from -50 to 50 with padding 5 put the first child at x = 55.
      p.x = x + padding.x - b.xMin();
      p.y = direction == Direction::Down ? -(y + padding.y) - b.yMax() : y + padding.y - b.yMin();
      list[i]->SetLocalPosition(p);
      x += colWidth[static_cast<std::size_t>(c)] + padding.x * 2.0f;
    }
    y += rowHeight[static_cast<std::size_t>(r)] + padding.y * 2.0f;
  }
  onReposition.Invoke();
}

}  // namespace ui
