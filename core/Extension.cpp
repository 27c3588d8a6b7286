/*
 * Detaches hierarchies and searches them by name, working from the flat list that
 * GetComponentsInChildren returns.
 */
#include "core/Extension.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

void Extension::UnparentChildren(engine::Transform& transform, bool includeInactive) {
  // Collected first: unparenting changes the hierarchy being walked.
  const std::vector<engine::Transform*> all =
      transform.gameObject().GetComponentsInChildren<engine::Transform>(includeInactive);
  for (engine::Transform* t : all) t->SetParent(nullptr, true);
}

engine::GameObject* Extension::FindObject(engine::GameObject& parent, std::string_view name, bool includeInactive) {
  // The whole list is built before the first comparison, so a search costs the full subtree even
  // when parent itself matches.
  for (engine::Transform* t : parent.GetComponentsInChildren<engine::Transform>(includeInactive))
    if (t->gameObject().name() == name) return &t->gameObject();
  return nullptr;
}

bool Extension::GetActive(const engine::GameObject& object) { return object.activeInHierarchy(); }
