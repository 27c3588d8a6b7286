#pragma once

// An explosive placed in the scene (a thrown grenade or a laid mine, of any player); the
// explosive component implements it so the local player can count what is on screen.
// Kinds are those of the explosives: MINE = 0, GRENADE = 1.
class PlacedExplosive {
 public:
  static constexpr int MINE = 0;
  static constexpr int GRENADE = 1;
  virtual ~PlacedExplosive() = default;
  virtual int ExplosiveKind() const = 0;
};
