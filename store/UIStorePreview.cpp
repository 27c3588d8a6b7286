/*
 * Shows the 3D model named by showWeaponModel and hides the other candidates. The first call
 * gathers the objects under the weapon anchor into a cached list; later calls walk that list and
 * compare names, ignoring case and surrounding blanks. The match is kept as the current model, so
 * it can be hidden alone without another search.
 */
#include "core/widgets/RotateWeapon.h"
#include "engine/AsciiText.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "store/UIStore.h"

#include <string>
#include <string_view>

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Works depth first and takes the children of any object bearing the anchor's name. A child
// bearing the rotate name is not taken itself, but its subtree is still searched.
void Collect(const engine::Transform& parent, const std::string& anchorName, const std::string& rotateName,
             std::vector<engine::Ref<engine::GameObject>>& models) {
  for (engine::Transform* child : parent.children()) {
    if (parent.gameObject().name() == anchorName && child->gameObject().name() != rotateName)
      models.emplace_back(child->gameObject());
    Collect(*child, anchorName, rotateName, models);
  }
}

}  // namespace

bool UIStore::SameModelName(std::string_view modelName, std::string_view itemID) {
  return engine::AsciiText::EqualsIgnoreCase(Trimmed(modelName), Trimmed(itemID));
}

void UIStore::CollectWeaponObjects() {
  if (weaponObjects) return;
  // Created before the anchor is looked up, because callers dereference the list even when there
  // is no anchor.
  weaponObjects.emplace();
  const engine::GameObject* anchor = WeaponAnchor.Get();
  if (!anchor) return;
  const engine::GameObject* rotate = Rotate.Get();
  Collect(anchor->transform(), anchor->name(), rotate ? rotate->name() : std::string(), *weaponObjects);
}

void UIStore::UpdateWeaponModel() {
  CollectWeaponObjects();
  const bool named = !Trimmed(showWeaponModel).empty();
  for (const auto& ref : *weaponObjects) {
    engine::GameObject* model = ref.Get();
    if (!model) continue;
    if (!named || !SameModelName(model->name(), showWeaponModel)) {
      model->SetActive(false);
      continue;
    }
    // Recorded even while an overlay keeps the model hidden.
    currentWeaponModel = *model;
    if (hasOverlay) {
      model->SetActive(false);
      continue;
    }
    model->SetActive(true);
    RotateWeapon* rotation = model->GetComponent<RotateWeapon>();
    if (!rotation) rotation = &model->AddComponent<RotateWeapon>();
    rotation->SetEnabled(true);
    rotation->InitCustomPart();
  }
}

void UIStore::HideCurrentWeaponModel() {
  if (engine::GameObject* model = currentWeaponModel.Get()) model->SetActive(false);
}

void UIStore::HideAllWeaponModels() {
  CollectWeaponObjects();
  for (const auto& ref : *weaponObjects)
    if (engine::GameObject* model = ref.Get()) model->SetActive(false);
}
