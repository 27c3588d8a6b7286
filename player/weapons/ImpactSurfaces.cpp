/*
 * Turns a hit surface's tag into the names of its effect, sounds and marks, and answers separately
 * for volume, mark placement and emitter offset. The functions share no state and do not call one
 * another, so a caller has to combine their answers. For still names marks for flesh and water,
 * which PlacesMark refuses.
 */
#include "player/weapons/ImpactSurfaces.h"

ImpactSurfaces::Choice ImpactSurfaces::For(std::string_view tag, bool melee) {
  if (tag == "Stone")
    return melee ? Choice{"stoneImpactMelee", "stoneImpactSoundsMelee", "dirtMarksMelee"}
                 : Choice{"stoneImpact", "stoneImpactSounds", "stoneMarks"};
  if (tag == "Flesh")
    return melee ? Choice{"fleshImpact", "fleshImpactSoundsMelee", "dirtMarksMelee"}
                 : Choice{"fleshImpact", "fleshImpactSounds", "dirtMarks"};
  if (tag == "Wood")
    return melee ? Choice{"woodImpactMelee", "woodImpactSoundsMelee", "woodMarksMelee"}
                 : Choice{"woodImpact", "woodImpactSounds", "woodMarks"};
  // Glass has one row for guns and melee, so the flag changes nothing here.
  if (tag == "Glass") return {"glassImpact", "glassImpactSounds", "glassMarks"};
  if (tag == "Metal")
    return melee ? Choice{"metalImpactMelee", "metalImpactSoundsMelee", "metalMarksMelee"}
                 : Choice{"metalImpact", "metalImpactSounds", "metalMarks"};
  if (tag == "Water")
    return melee ? Choice{"waterImpact", "waterImpactSounds", "dirtMarksMelee"}
                 : Choice{"waterImpact", "waterImpactSounds", "dirtMarks"};
  return melee ? Choice{"dirtImpactMelee", "defaultImpactSoundsMelee", "dirtMarksMelee"}
               : Choice{"dirtImpact", "defaultImpactSounds", "dirtMarks"};
}

float ImpactSurfaces::HitVolume(std::string_view tag, int projectileCount, bool semiAuto) {
  if (tag == "Flesh") return 1.0f;
  // The condition groups as (projectileCount >= 2 || semiAuto), so one projectile without
  // semi-automatic fire gives 0.8.
  return projectileCount >= 2 || semiAuto ? 0.2f : 0.8f;
}

bool ImpactSurfaces::PlacesMark(bool hasCollider, int layer, std::string_view tag) {
  if (!hasCollider || layer == 9 || layer == 13 || layer == 25) return false;
  return tag != "NoHitMark" && tag != "PickUp" && tag != "Flesh" && tag != "Water";
}

ImpactSurfaces::Offset ImpactSurfaces::EmitterOffset(std::string_view name) {
  if (name == "HitSpark" || name == "HitSpark2") return {0.075f, 0.0f};
  if (name == "FastSplash") return {-0.15f, 0.0f};
  if (name == "BloodSplatter") return {0.0f, -0.2f};
  // Other names get zero in both fields, which means no offset.
  return {};
}
