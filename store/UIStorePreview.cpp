#include "core/widgets/RotateWeapon.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "store/UIStore.h"

#include <cctype>
#include <string>
#include <string_view>

namespace {

// Models are matched to item IDs whatever their case and surrounding blanks.
std::string Normalised(std::string_view name) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!name.empty() && blank(name.front())) name.remove_prefix(1);
  while (!name.empty() && blank(name.back())) name.remove_suffix(1);
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

void Collect(const engine::Transform& parent, const std::string& anchorName, const std::string& rotateName,
             std::vector<engine::Ref<engine::GameObject>>& models) {
  for (engine::Transform* child : parent.children()) {
    if (parent.gameObject().name() == anchorName && child->gameObject().name() != rotateName)
      models.emplace_back(child->gameObject());
    Collect(*child, anchorName, rotateName, models);
  }
}

}  // namespace

void UIStore::CollectWeaponObjects() {
  if (weaponObjects) return;
  weaponObjects.emplace();
  const engine::GameObject* anchor = WeaponAnchor.Get();
  if (!anchor) return;
  const engine::GameObject* rotate = Rotate.Get();
  Collect(anchor->transform(), anchor->name(), rotate ? rotate->name() : std::string(), *weaponObjects);
}

void UIStore::UpdateWeaponModel() {
  CollectWeaponObjects();
  const std::string wanted = Normalised(showWeaponModel);
  for (const auto& ref : *weaponObjects) {
    engine::GameObject* model = ref.Get();
    if (!model) continue;
    if (wanted.empty() || Normalised(model->name()) != wanted) {
      model->SetActive(false);
      continue;
    }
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
