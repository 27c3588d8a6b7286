/*
 * Places the participating children in fixed-size cells: it orders them, computes every position,
 * shifts the block to suit the pivot, then writes the positions and fires onReposition.
 */
#include "ui/UIGrid.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace ui {

std::vector<engine::Transform*> UIGrid::GetChildList() const {
  std::vector<engine::Transform*> list = ChildrenTakingPart();
  switch (sorting) {
    case Sorting::None:
      break;
    case Sorting::Alphabetic:
      SortByName(list);
      break;
    case Sorting::Horizontal:
      std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->localPosition().x < b->localPosition().x; });
      break;
    case Sorting::Vertical:
      // Descending, because y grows upwards and the topmost child comes first.
      std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->localPosition().y > b->localPosition().y; });
      break;
    case Sorting::Custom:
      SortCustom(list);
      break;
  }
  return list;
}

void UIGrid::Reposition() {
  // Cleared first, so an onReposition handler can request another pass.
  repositionNow = false;
  const std::vector<engine::Transform*> list = GetChildList();
  int x = 0, y = 0, maxX = 0, maxY = 0;
  std::vector<engine::Vector3> positions;
  positions.reserve(list.size());
  for (engine::Transform* t : list) {
    const float z = t->localPosition().z;
    // `x` counts cells within a line and `y` counts lines; Vertical swaps their axes. With 200 x
    // 200 cells and maxPerLine 3, the sixth child has x = 2, y = 1: (400, -200) when Horizontal,
    // (200, -400) when Vertical.
    positions.push_back(arrangement == Arrangement::Horizontal
                            ? engine::Vector3(cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), z)
                            : engine::Vector3(cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), z));
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    if (++x >= maxPerLine && maxPerLine > 0) {
      x = 0;
      ++y;
    }
  }
  // The extent runs between cell origins, not cell edges. For three columns and two rows of 200 x
  // 200 cells, an offset of (0.5, 0.5) gives fx = 200 and fy = -100, so the first child moves to
  // (-200, 100).
  if (pivot != UIWidget::Pivot::TopLeft && !list.empty()) {
    const engine::Vector2 po = UIWidget::PivotOffset(pivot);
    float fx, fy;
    if (arrangement == Arrangement::Horizontal) {
      fx = engine::Mathf::Lerp(0.0f, static_cast<float>(maxX) * cellWidth, po.x);
      fy = engine::Mathf::Lerp(-static_cast<float>(maxY) * cellHeight, 0.0f, po.y);
    } else {
      fx = engine::Mathf::Lerp(0.0f, static_cast<float>(maxY) * cellWidth, po.x);
      fy = engine::Mathf::Lerp(-static_cast<float>(maxX) * cellHeight, 0.0f, po.y);
    }
    for (auto& p : positions) {
      p.x -= fx;
      p.y -= fy;
    }
  }
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->SetLocalPosition(positions[i]);
  onReposition.Invoke();
}

}  // namespace ui
