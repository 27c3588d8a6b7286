/*
 * Gathers and sorts children for the layouts derived from it, and runs Reposition() at start and
 * on updates while repositionNow is set; Reposition() itself has to clear that flag.
 */
#include "ui/UIChildLayout.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace ui {

std::vector<engine::Transform*> UIChildLayout::ChildrenTakingPart() const {
  std::vector<engine::Transform*> list;
  for (engine::Transform* t : transform().children())
    if (!hideInactive || t->gameObject().activeSelf()) list.push_back(t);
  return list;
}

void UIChildLayout::SortByName(std::vector<engine::Transform*>& list) {
  // Equal names keep their child order. Names compare character by character, so "Item10" comes
  // before "Item2".
  std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->gameObject().name() < b->gameObject().name(); });
}

void UIChildLayout::SortCustom(std::vector<engine::Transform*>& list) const {
  if (onCustomSort) std::stable_sort(list.begin(), list.end(), [this](auto* a, auto* b) { return onCustomSort(*a, *b); });
}

void UIChildLayout::Start() { Reposition(); }

void UIChildLayout::Update() {
  if (repositionNow) Reposition();
}

}  // namespace ui
