/*
 * Writes a count into a badge's label and switches the badge's ribbon on or off.
 */
#include "frontend/UINotification.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/UILabel.h"

#include <string>

// Falls back to the badge's own object when it has no parent.
engine::GameObject& UINotification::Ribbon() const {
  engine::Transform* parent = transform().parent();
  return parent ? parent->gameObject() : gameObject();
}

void UINotification::SetNotification(int number) {
  Ribbon().SetActive(true);
  if (ui::UILabel* label = lblNotification.Get()) label->SetText(std::to_string(number));
}

void UINotification::DisableNotification() { Ribbon().SetActive(false); }
