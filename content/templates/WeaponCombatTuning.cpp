#include "content/templates/WeaponCombatTuning.h"

#include <algorithm>
#include <iterator>

namespace {

// Spread and kick follow the item list's accuracy and recoil (spread 0.004 + 0.0011 per point
// of inaccuracy, kick 2 + 0.1 per recoil point, sideways 30 % of it); pellets, fire modes, the
// reload kind and melee reach are chosen per weapon. Pump shotguns load shell by shell.
// Fields: id, spread, kick up, kick side, pellets, bullets per reload step (0 = whole clip),
// semi-automatic, selectable fire mode, recoil grows along a string, pistol, shotgun,
// two-handed melee, melee reach, aimed field of view.
constexpr WeaponCombatStats kTuning[] = {
    {"Baretta92", 0.0458f, 4.2f, 1.26f, 1, 0, true, false, false, true, false, false, 0.0f, 60.0f},
    {"USPMatch", 0.037f, 4.4f, 1.32f, 1, 0, true, false, false, true, false, false, 0.0f, 60.0f},
    {"UZI9MM", 0.0645f, 6.0f, 1.8f, 1, 0, false, false, true, true, false, false, 0.0f, 60.0f},
    {"DesertEagleGold", 0.0392f, 7.5f, 2.25f, 1, 0, true, false, false, true, false, false, 0.0f, 60.0f},
    {"AS_VAL", 0.0348f, 4.5f, 1.35f, 1, 0, false, true, true, false, false, false, 0.0f, 55.0f},
    {"9A91", 0.0414f, 4.8f, 1.44f, 1, 0, false, true, true, false, false, false, 0.0f, 55.0f},
    {"PPSH", 0.059f, 5.5f, 1.65f, 1, 0, false, false, true, false, false, false, 0.0f, 55.0f},
    {"ak47", 0.048f, 6.5f, 1.95f, 1, 0, false, true, true, false, false, false, 0.0f, 55.0f},
    {"M4", 0.0326f, 5.0f, 1.5f, 1, 0, false, true, true, false, false, false, 0.0f, 55.0f},
    {"M16A2", 0.026f, 5.2f, 1.56f, 1, 0, false, true, true, false, false, false, 0.0f, 55.0f},
    {"FNC", 0.0304f, 5.3f, 1.59f, 1, 0, false, true, true, false, false, false, 0.0f, 55.0f},
    {"G3SG1", 0.0095f, 8.0f, 2.4f, 1, 0, true, false, false, false, false, false, 0.0f, 30.0f},
    {"Mossberg500", 0.0755f, 9.0f, 2.7f, 8, 1, true, false, false, false, true, false, 0.0f, 55.0f},
    {"R870", 0.0722f, 8.8f, 2.64f, 8, 1, true, false, false, false, true, false, 0.0f, 55.0f},
    {"KS23", 0.0788f, 10.0f, 3.0f, 8, 1, true, false, false, false, true, false, 0.0f, 55.0f},
    {"Jackhammer", 0.0744f, 8.2f, 2.46f, 8, 0, false, false, false, false, true, false, 0.0f, 55.0f},
    {"M249_USA", 0.0535f, 7.0f, 2.1f, 1, 0, false, false, true, false, false, false, 0.0f, 55.0f},
    {"PKM", 0.0568f, 7.8f, 2.34f, 1, 0, false, false, true, false, false, false, 0.0f, 55.0f},
    {"M249_Toxic", 0.0502f, 6.8f, 2.04f, 1, 0, false, false, true, false, false, false, 0.0f, 55.0f},
    {"Kabar", 0.0f, 0.0f, 0.0f, 1, 0, false, false, false, false, false, false, 1.6f, 55.0f},
    {"BaseballBat", 0.0f, 0.0f, 0.0f, 1, 0, false, false, false, false, false, true, 2.0f, 55.0f},
    {"Katana", 0.0f, 0.0f, 0.0f, 1, 0, false, false, false, false, false, true, 2.3f, 55.0f},
    {"!Unarmed", 0.0f, 0.0f, 0.0f, 1, 0, false, false, false, false, false, false, 0.0f, 55.0f},
};

}  // namespace

std::span<const WeaponCombatStats> WeaponCombatTuning() { return kTuning; }

const WeaponCombatStats* FindWeaponCombatTuning(std::string_view id) {
  const auto* it = std::find_if(std::begin(kTuning), std::end(kTuning), [id](const WeaponCombatStats& s) { return s.id == id; });
  return it == std::end(kTuning) ? nullptr : it;
}
