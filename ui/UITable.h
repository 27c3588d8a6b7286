#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/Delegate.h"

#include <functional>
#include <vector>

namespace engine {
class Transform;
}

namespace ui {

// Lays its children out by their widgets' own sizes: `columns` to a row (0: one row), each
// column as wide and each row as tall as its largest child, `padding` around every child.
class UITable : public engine::Component {
 public:
  enum class Direction { Down, Up };
  enum class Sorting { None, Alphabetic, Custom };

  int columns = 0;
  Direction direction = Direction::Down;
  Sorting sorting = Sorting::None;
  engine::Vector2 padding{0, 0};
  bool hideInactive = true;
  std::function<bool(const engine::Transform&, const engine::Transform&)> onCustomSort;
  Delegate<> onReposition;
  bool repositionNow = false;

  std::vector<engine::Transform*> GetChildList() const;
  void Reposition();

  void Start() override;
  void Update() override;
};

}  // namespace ui
