/*
 * Picks the smaller team; on a tie, a BLUE draw gives BLUE.
 */
#include "multiplayer/player/TeamRules.h"

std::uint8_t TeamRules::ChooseTeam(int red, int blue, std::uint8_t draw) {
  if (red < blue) return RED;
  if (blue < red) return BLUE;
  return draw == BLUE ? BLUE : RED;
}
