/*
 * Decides how ExplodingObject is launched, set off and removed.
 */
#pragma once

enum class ExplosionObjectType { MINE = 0, GRENADE = 1, SHOOT_AND_EXPLODE = 2 };
