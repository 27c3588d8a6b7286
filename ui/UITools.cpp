/*
 * Creates child objects, fits colliders to widgets and measures widget trees. Both AddChild
 * overloads build from a registered template: the one taking a prototype reads the template's name
 * from its TemplateOrigin and calls the other. New children take the parent's layer and a neutral
 * local transform.
 */
#include "ui/UITools.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "ui/TemplateOrigin.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIWidget.h"

#include <algorithm>
#include <limits>

namespace ui {

engine::GameObject& UITools::AddEmptyChild(engine::GameObject& parent, std::string name) {
  engine::GameObject& child = engine::GameObject::Create(std::move(name), &parent.transform());
  child.SetLayer(parent.layer());
  child.transform().SetLocalPosition(engine::Vec3::Zero);
  child.transform().SetLocalRotation(engine::Identity());
  child.transform().SetLocalScale(engine::Vec3::One);
  return child;
}

engine::GameObject* UITools::AddChild(engine::GameObject& parent, std::string_view templateName) {
  if (!engine::Resources::HasTemplate(templateName)) {
    engine::Log::Warning("UITools.AddChild: no template named '" + std::string(templateName) + "'");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(templateName, &parent.transform(), false);
  if (!copy) return nullptr;
  copy->SetLayer(parent.layer());
  copy->transform().SetLocalPosition(engine::Vec3::Zero);
  copy->transform().SetLocalRotation(engine::Identity());
  copy->transform().SetLocalScale(engine::Vec3::One);
  // This record lets the copy serve as a prototype for the other overload later. A record that
  // came with the template is left as it is.
  if (!copy->GetComponent<TemplateOrigin>()) copy->AddComponent<TemplateOrigin>().templateName = std::string(templateName);
  return copy;
}

engine::GameObject* UITools::AddChild(engine::GameObject& parent, const engine::GameObject& prototype) {
  const TemplateOrigin* origin = prototype.GetComponent<TemplateOrigin>();
  if (!origin || origin->templateName.empty()) {
    engine::Log::Warning("UITools.AddChild: '" + prototype.name() + "' was not made from a template and cannot be copied");
    return nullptr;
  }
  engine::GameObject* copy = AddChild(parent, origin->templateName);
  if (!copy) return nullptr;
  copy->SetName(prototype.name() + "(Clone)");
  // Only the prototype's own active flag is carried over, not the state of its ancestors.
  if (!prototype.activeSelf()) copy->SetActive(false);
  return copy;
}

UIBoxCollider& UITools::AddWidgetCollider(engine::GameObject& object) {
  UIBoxCollider* box = object.GetComponent<UIBoxCollider>();
  if (!box) box = &object.AddComponent<UIBoxCollider>();
  // Without a widget the box keeps its present centre and size. With one, the flag set below makes
  // later SetDimensions and SetPivot calls refit the box.
  if (UIWidget* w = object.GetComponent<UIWidget>()) {
    const Rect r = w->localRect();
    box->center = {r.center().x, r.center().y, 0};
    box->size = {r.width, r.height, 0};
    w->autoResizeBoxCollider = true;
  }
  return *box;
}

Rect UITools::CalculateRelativeWidgetBounds(const engine::Transform& relativeTo, const engine::Transform& content,
                                            bool includeInactive) {
  // The limits start inverted so that the first corner replaces all four of them; `any` tells
  // whether that happened.
  constexpr float kBig = std::numeric_limits<float>::max();
  float x0 = kBig, y0 = kBig, x1 = -kBig, y1 = -kBig;
  bool any = false;
  for (const UIWidget* w : content.gameObject().GetComponentsInChildren<UIWidget>(includeInactive)) {
    // The lookup's argument deals with inactive objects; this also leaves out disabled widgets on
    // active ones.
    if (!includeInactive && !w->enabled()) continue;
    for (const engine::Vector3& c : w->worldCorners()) {
      // All four corners are converted because rotation can make any of them the extreme one: a
      // 100 by 100 widget turned by 45 degrees needs a rectangle about 141 wide.
      const engine::Vector3 p = relativeTo.InverseTransformPoint(c);
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
      any = true;
    }
  }
  if (!any) {
    const engine::Vector3 p = relativeTo.InverseTransformPoint(content.position());
    return {p.x, p.y, 0, 0};
  }
  return Rect::FromMinMax(x0, y0, x1, y1);
}

}  // namespace ui
