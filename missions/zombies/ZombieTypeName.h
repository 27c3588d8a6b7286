#pragma once

#include "backend/SpawnAction.h"

#include <optional>
#include <string_view>

// The member name of a zombie kind as logs and the match code spell it ("WOMAN_VEXINE").
std::string_view ZombieTypeName(ZombieType type);
// The kind of a member name; none for any other text.
std::optional<ZombieType> ParseZombieTypeName(std::string_view name);
