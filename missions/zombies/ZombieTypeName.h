#pragma once

#include "backend/SpawnAction.h"

#include <string_view>

// The member name of a zombie kind as logs and the match code spell it ("WOMAN_VEXINE").
std::string_view ZombieTypeName(ZombieType type);
