/*
 * Places the object each late update at its target's projected screen position, and switches its
 * children when the target enters or leaves the screen.
 */
#include "ui/UIFollowTarget.h"

#include "engine/GameObject.h"
#include "ui/UIRoot.h"
#include "ui/WorldCamera.h"

namespace ui {

void UIFollowTarget::SetChildrenActive(bool active) {
  for (engine::Transform* child : transform().children()) child->gameObject().SetActive(active);
}

void UIFollowTarget::LateUpdate() {
  engine::Transform* t = target.Get();
  if (!t) {
    // A target that was never set does not destroy the object; one must have been present at an
    // earlier update.
    if (hadTarget_ && destroyWithTarget) engine::Destroy(gameObject());
    return;
  }
  hadTarget_ = true;
  const WorldCamera* camera = gameCamera ? gameCamera.Get() : WorldCamera::main();
  if (!camera) return;
  const ScreenPoint p = camera->Project(t->position());
  if (p.onScreen) {
    const UIRoot* root = UIRoot::Find(gameObject());
    const engine::Vector3 world = root ? root->ScreenToWorld(p.position) : engine::Vector3(p.position.x, p.position.y, 0);
    // Only x and y follow the target; z is kept.
    engine::Vector3 pos = transform().position();
    pos.x = world.x;
    pos.y = world.y;
    transform().SetPosition(pos);
  }
  // Children are switched only when visibility changes, not every frame.
  if (p.onScreen != visible_) {
    visible_ = p.onScreen;
    if (disableIfInvisible) SetChildrenActive(visible_);
  }
}

}  // namespace ui
