/*
 * Registers the templates for impacts, surface marks and spent casings. Impact and Mark each wrap
 * a name in a builder, and RegisterWeaponEffectTemplates calls them with the full set before
 * making two templates per casing kind. The builders are kept beyond the registering call, so they
 * capture copies of what they use.
 */
#include "content/templates/CombatTemplates.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "player/weapons/ShellEjection.h"

#include <initializer_list>
#include <string>

namespace {

// An impact object: one emitter child per name, stopped until a hit replays it.
void Impact(const std::string& name, std::initializer_list<const char*> emitters, engine::Color tint) {
  // The names are copied into strings because an initializer list's array ends with the call,
  // while the builder is kept for later.
  engine::Resources::RegisterTemplate(name, [emitters = std::vector<std::string>(emitters.begin(), emitters.end()),
                                             tint](engine::GameObject& root) {
    for (const std::string& emitter : emitters) {
      engine::GameObject& child = engine::GameObject::Create(emitter, &root.transform());
      auto& particles = child.AddComponent<engine::ParticleSystem>();
      particles.main().loop = false;
      // With both off, a new effect stays still until it is played, and each play ends by itself.
      particles.main().playOnAwake = false;
      particles.main().duration = 0.6f;
      particles.main().startColor = tint;
    }
  });
}

void Mark(const std::string& name) {
  engine::Resources::RegisterTemplate(name, [](engine::GameObject& root) {
    // A thin tile, 0.08 wide and 0.01 thick, with no collider, so it gives a later shot nothing to
    // hit.
    root.transform().SetLocalScale({0.08f, 0.01f, 0.08f});
    root.AddComponent<engine::Renderer>();
  });
}

}  // namespace

void RegisterWeaponEffectTemplates() {
  const engine::Color dust{0.55f, 0.45f, 0.35f, 1};
  const engine::Color sparks{1, 0.8f, 0.4f, 1};
  const engine::Color blood{0.5f, 0, 0, 1};
  const engine::Color splash{0.7f, 0.8f, 1, 0.6f};
  Impact("dirtImpact", {"HitSpark", "SlowSmoke", "Debris"}, dust);
  Impact("metalImpact", {"HitSpark", "HitSpark2", "FastSmoke"}, sparks);
  Impact("woodImpact", {"HitSpark", "SlowSmoke", "Debris"}, dust);
  Impact("waterImpact", {"FastSplash", "SlowSmoke"}, splash);
  Impact("glassImpact", {"HitSpark", "Debris"}, engine::Color::White());
  Impact("fleshImpact", {"BloodSplatter", "FastSmoke"}, blood);
  Impact("stoneImpact", {"HitSpark", "FastSmoke", "Debris"}, engine::Color::Grey());
  Impact("dirtImpactMelee", {"SlowSmoke", "Debris"}, dust);
  Impact("metalImpactMelee", {"HitSpark", "HitSpark2"}, sparks);
  Impact("woodImpactMelee", {"Debris"}, dust);
  Impact("stoneImpactMelee", {"HitSpark", "Debris"}, engine::Color::Grey());
  Impact("BloodExplosion", {"BloodSplatter"}, blood);
  Impact("ExplosionSmall", {"HitSpark", "FastSmoke", "Debris"}, sparks);
  // The flash, tracers and bubbles are not hits but use the same builder, so they too are single
  // bursts that wait to be played.
  Impact("muzzle_flash", {"Flash"}, sparks);
  Impact("Tracers", {"Tracer"}, sparks);
  Impact("Bubbles", {"Bubble"}, splash);

  for (const char* mark : {"MarkDirt1", "MarkDirt2", "MarkMetal1", "MarkMetal2", "MarkWood1", "MarkWood2", "MarkGlass1",
                           "MarkStone1", "MarkStone2", "MarkDirtMelee1", "MarkMetalMelee1", "MarkWoodMelee1"})
    Mark(mark);

  // Spent casings: the physical one tumbles, the visible one follows it.
  for (const auto& shellKind : {std::pair{"ShellPistol", 0.018f}, {"ShellRifle", 0.03f}, {"ShellShotgun", 0.05f}}) {
    // The size is the casing's length, and both other sides are 0.4 of it: ShellRifle at 0.03
    // gives 0.012 by 0.03 by 0.012.
    const std::string name = shellKind.first;
    const float size = shellKind.second;
    // ApplyCombatTuning names these templates in full, such as ShellRifleRB, so a changed kind or
    // suffix has to be changed there too.
    engine::Resources::RegisterTemplate(name + "RB", [size](engine::GameObject& root) {
      root.SetLayer(16);
      root.AddComponent<engine::BoxCollider>().SetSize({size * 0.4f, size, size * 0.4f});
      auto& body = root.AddComponent<engine::Rigidbody>();
      body.SetMass(0.01f);
      auto& shell = root.AddComponent<ShellEjection>();
      shell.shellSounds = {"shell_drop_01", "shell_drop_02", "shell_drop_03"};
    });
    engine::Resources::RegisterTemplate(name + "Mesh", [size](engine::GameObject& root) {
      // Scaled to the same measures as the physical casing's box, but with no collider or body of
      // its own.
      root.transform().SetLocalScale({size * 0.4f, size, size * 0.4f});
      root.AddComponent<engine::Renderer>();
    });
  }
}
