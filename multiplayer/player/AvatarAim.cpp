#include "multiplayer/player/AvatarAim.h"

#include "engine/Transform.h"

void AvatarAim::LateUpdate() {
  if (const engine::Transform* point = target.Get()) aimedAt_ = point->position();
}
