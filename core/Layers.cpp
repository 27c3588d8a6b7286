/*
 * Gives six layer numbers their names in the engine, pairing the number and name constants of the
 * header; the zombie capsule and touch-trigger layers have a number only and are not registered.
 */
#include "core/Layers.h"

#include "engine/LayerMask.h"

#include <string>

void Layers::Register() {
  // "Ignore Raycast" is one of the engine's own layers.
  engine::LayerMask::SetLayerName(PLAYER_LAYER, std::string(PLAYER));
  engine::LayerMask::SetLayerName(REMOTE_PLAYER_LAYER, std::string(REMOTE_PLAYER));
  engine::LayerMask::SetLayerName(BODY_COLLISION_LAYER, std::string(BODY_COLLISION));
  engine::LayerMask::SetLayerName(FLESH_LAYER, std::string(FLESH));
  engine::LayerMask::SetLayerName(WORLD_COLLISION_LAYER, std::string(WORLD_COLLISON));
  engine::LayerMask::SetLayerName(ENEMY_RAGDOLL_LAYER, std::string(ENEMY_RAGDOLL));
}
