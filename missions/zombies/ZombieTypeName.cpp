/*
 * Turns a kind into its name with a switch and finds a kind by comparing names from that same
 * switch, so both directions agree.
 */
#include "missions/zombies/ZombieTypeName.h"

std::string_view ZombieTypeName(ZombieType type) {
  switch (type) {
    case ZombieType::WOMAN_VEXINE: return "WOMAN_VEXINE";
    case ZombieType::DOCTOR: return "DOCTOR";
    case ZombieType::BURN_VICTIM: return "BURN_VICTIM";
    case ZombieType::GORVASH: return "GORVASH";
    case ZombieType::MECHANIC: return "MECHANIC";
    case ZombieType::SKELETON: return "SKELETON";
    case ZombieType::PARASITE: return "PARASITE";
    case ZombieType::TRUNMOR: return "TRUNMOR";
    case ZombieType::ROTTEN: return "ROTTEN";
    case ZombieType::MUTANT: return "MUTANT";
  }
  // Reached for a number cast to the enum that matches no case.
  return "UNKNOWN";
}

std::optional<ZombieType> ParseZombieTypeName(std::string_view name) {
  // A new kind must lie between these two enumerators, or its name will not parse.
  for (int i = static_cast<int>(ZombieType::WOMAN_VEXINE); i <= static_cast<int>(ZombieType::MUTANT); ++i) {
    const auto type = static_cast<ZombieType>(i);
    if (ZombieTypeName(type) == name) return type;
  }
  return std::nullopt;
}
