#pragma once

// The hit zones of a character's body.
enum class BodyPartType {
  NOTHING = 0,
  HEAD = 1,
  SPINE = 2,
  LEFT_HAND = 3,
  RIGHT_HAND = 4,
  LEFT_LEG = 5,
  RIGHT_LEG = 6,
  WEAPON_HOLDER_LEFT = 7,
  WEAPON_HOLDER_RIGHT = 8,
  Y_ROTATION = 9,
};
