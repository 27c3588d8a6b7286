#pragma once

#include "engine/Component.h"

// Marks where an explosive barrel stands on a map. The mission controller removes the markers
// when the mission is left.
class BarrellSpawnPoint : public engine::Component {};
