/*
 * Lifts a tutorial target above the dim background and later puts it back. The constructor records
 * the object's parent and each widget's depth while they are still untouched, SetDepth moves the
 * object under the container and renumbers its widgets, and ResetChildren undoes both from that
 * record. The references may go empty if the scene destroys something meanwhile, so each use tests
 * them first.
 */
#include "frontend/WidgetDepth.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "ui/UILabel.h"
#include "ui/UIWidget.h"

namespace Tazmir::Tutorial {

WidgetDepth::WidgetDepth(engine::GameObject& object, int startDepth, bool overrideDepth)
    : Parent(object), OverrideDepth(overrideDepth) {
  if (engine::Transform* parent = object.transform().parent()) OldParent = parent;
  // The object's own widgets come first, then those below it, each once.
  for (ui::UIWidget* widget : object.GetComponentsInChildren<ui::UIWidget>(false))
    ChildrenWidgets.emplace_back(widget, widget->depth());
  if (ChildrenWidgets.empty()) {
    engine::Log::Error("ProcessTutorialItem: widget list is 0");
    NewDepth = 0;
  } else {
    NewDepth = startDepth;
  }
}

void WidgetDepth::SetWidgets() {
  for (auto& [ref, oldDepth] : ChildrenWidgets) {
    ui::UIWidget* widget = ref.Get();
    if (!widget) continue;
    // The depth runs on from widget to widget: a label jumps 10 up so that its text lies over what
    // came before, anything else goes one down. From 300, a sprite, a label and a sprite get 299,
    // 309 and 308.
    NewDepth += dynamic_cast<ui::UILabel*>(widget) ? 10 : -1;
    widget->SetDepth(NewDepth);
  }
  // This runs after the numbering, so that the named widgets end at OVERRIDE_DEPTH whatever the
  // loop gave them.
  if (OverrideDepth && !OverrideDepthObjectName.empty()) {
    engine::Log::Info("DEPTH OVERRIDE: " + OverrideDepthObjectName);
    for (auto& [ref, oldDepth] : ChildrenWidgets) {
      ui::UIWidget* widget = ref.Get();
      if (widget && widget->gameObject().name().find(OverrideDepthObjectName) != std::string::npos) {
        widget->SetDepth(OVERRIDE_DEPTH);
        widget->MarkAsChanged();
      }
    }
  }
}

void WidgetDepth::SetDepth(engine::Transform& container) {
  engine::GameObject* object = Parent.Get();
  if (!object) return;
  object->transform().SetParent(&container);
  SetWidgets();
  Redraw();
}

void WidgetDepth::ResetChildren() {
  engine::GameObject* object = Parent.Get();
  if (!object) return;
  if (engine::Transform* parent = OldParent.Get()) object->transform().SetParent(parent);
  for (auto& [ref, oldDepth] : ChildrenWidgets)
    if (ui::UIWidget* widget = ref.Get()) widget->SetDepth(oldDepth);
  Redraw();
}

void WidgetDepth::Redraw() {
  // Marked for redrawing rather than switched off and on: that would end the routines of the
  // lifted object, such as the equip a slot cell has just started.
  for (auto& [ref, oldDepth] : ChildrenWidgets)
    if (ui::UIWidget* widget = ref.Get()) widget->MarkAsChanged();
}

engine::GameObject* WidgetDepth::GetChildByName(const std::string& text) const {
  // Searched from the back, so that of several matching names the last recorded wins; null if none
  // matches.
  for (auto it = ChildrenWidgets.rbegin(); it != ChildrenWidgets.rend(); ++it)
    if (ui::UIWidget* widget = it->first.Get(); widget && widget->gameObject().name().find(text) != std::string::npos)
      return &widget->gameObject();
  return nullptr;
}

}  // namespace Tazmir::Tutorial
