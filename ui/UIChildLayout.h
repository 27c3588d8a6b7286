#pragma once

#include "engine/Component.h"
#include "ui/Delegate.h"

#include <functional>
#include <vector>

namespace engine {
class Transform;
}

namespace ui {

// What the components that lay out their children (UIGrid, UITable) share: which children take
// part, the sorts that do not depend on the layout, and repositioning on start or on request.
class UIChildLayout : public engine::Component {
 public:
  bool hideInactive = true;  // inactive children take no place
  std::function<bool(const engine::Transform&, const engine::Transform&)> onCustomSort;
  Delegate<> onReposition;
  // Repositions on the next update.
  bool repositionNow = false;

  virtual void Reposition() = 0;

  void Start() override;
  void Update() override;

 protected:
  // The children that take part, in child order.
  std::vector<engine::Transform*> ChildrenTakingPart() const;
  static void SortByName(std::vector<engine::Transform*>& list);
  // Leaves the order as it is without onCustomSort.
  void SortCustom(std::vector<engine::Transform*>& list) const;
};

}  // namespace ui
