#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "ui/UIWidget.h"

#include <vector>

// A row of rank stars cloned from a template: built once, then shown up to a maximum rank and
// lit up to the current one. The row grows to the right in steps of 38 units.
class UIRankStars : public engine::Component {
 public:
  engine::Ref<ui::UIWidget> baseItem;  // the template; it becomes the first item
  std::vector<engine::Ref<engine::GameObject>> items;
  engine::Vector3 lastPos{0, 0, 0};

  bool WasInit() const { return wasInit; }

  // Builds the row of `count` items once; later calls do nothing.
  void Init(int count);
  virtual engine::Vector3 GetNewPosition();
  virtual void HideAll();
  // Shows the first `maximum` items, lit below `current`, and hides the rest.
  virtual void SetRank(int current, int maximum);
  // Destroys every item, the template included.
  void ClearAll();

 protected:
  bool wasInit = false;
};
