/*
 * Builds the team colours once, on first use, keyed by the team numbers 1 and 2; other teams have
 * no entry.
 */
#include "multiplayer/CustomProperties.h"

#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"

const std::map<std::uint8_t, engine::Color>& CustomProperties::TEAM_COLORS() {
  static const std::map<std::uint8_t, engine::Color> colors{
      {1, SaveManager::Colors::COLOR_TEAM_RED},
      {2, SaveManager::Colors::COLOR_TEAM_BLUE},
  };
  return colors;
}
