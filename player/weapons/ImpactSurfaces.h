#pragma once

#include <string_view>

// Which impact effect, sound list and mark list a hit uses by the tag of the surface it hit, and
// how loud it is: the table the impact-effects component reads. The names are those of the
// component's fields.
class ImpactSurfaces {
 public:
  struct Choice {
    std::string_view impact;  // e.g. "stoneImpactMelee"
    std::string_view sounds;  // e.g. "stoneImpactSoundsMelee"
    std::string_view marks;   // e.g. "dirtMarksMelee"
  };
  // A gun is a weapon without a melee swing delay. Unknown tags take the dirt row.
  static Choice For(std::string_view tag, bool melee);
  // 0.2 for shotguns and semi-automatic fire, 0.8 otherwise, 1 on flesh.
  static float HitVolume(std::string_view tag, int projectileCount, bool semiAuto);
  // Marks stay off body parts, water, flesh, pickups and what asks for none.
  static bool PlacesMark(bool hasCollider, int layer, std::string_view tag);
  // Smoke and debris are not shown on layers 9 and 13.
  static bool ShowsSmokeAndDebris(int layer) { return layer != 9 && layer != 13; }
  // Where an emitter of an impact object is placed, as a multiple of the normal (or, for
  // "BloodSplatter", of the camera's forward direction, negative toward the camera).
  struct Offset {
    float alongNormal = 0.0f;
    float alongCameraForward = 0.0f;
  };
  static Offset EmitterOffset(std::string_view emitterName);
};
