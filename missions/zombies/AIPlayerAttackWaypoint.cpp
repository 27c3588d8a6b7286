/*
 * Keeps a parentless waypoint alive when a new scene loads.
 */
#include "missions/zombies/AIPlayerAttackWaypoint.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

void AIPlayerAttackWaypoint::Awake() {
  if (!transform().parent()) engine::DontDestroyOnLoad(gameObject());
}
