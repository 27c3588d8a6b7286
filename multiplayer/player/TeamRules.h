#pragma once

#include <cstdint>

// How a joining player's team is chosen: the smaller team takes it, an even draw decides between
// teams of equal size.
class TeamRules {
 public:
  static constexpr std::uint8_t NONE = 0;
  static constexpr std::uint8_t RED = 1;
  static constexpr std::uint8_t BLUE = 2;

  TeamRules() = delete;

  // red and blue count the other players of each team; draw is red or blue, drawn evenly.
  static std::uint8_t ChooseTeam(int red, int blue, std::uint8_t draw);
};
