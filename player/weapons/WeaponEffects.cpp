/*
 * Turns a hit into what is seen and heard at the surface. ImpactEffects reads the held weapon, has
 * ImpactSurfaces choose field names from the tag and the melee flag, and looks them up in the
 * content maps that Init can fill. BulletMarks does the same for marks but relies on the weapon
 * stored by Init or the latest ImpactEffects. Impact objects are cached and moved to each new hit,
 * while a mark is instantiated per hit.
 */
#include "player/weapons/WeaponEffects.h"

#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/audio/AudioManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "player/body/FPSPlayer.h"
#include "player/weapons/ImpactSurfaces.h"
#include "player/manager/MissionSession.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"

void WeaponEffects::Init() {
  // The body's own weapons component is preferred; the scene search runs only when that route
  // yields nothing.
  if (PlayerManager* manager = PlayerManager::Instance())
    if (FPSPlayer* body = manager->fpsPlayer.Get()) PlayerWeaponsComponent = body->PlayerWeaponsComponent;
  if (!PlayerWeaponsComponent) PlayerWeaponsComponent = engine::FindObjectOfType<PlayerWeapons>(true);
  if (PlayerWeaponsComponent) WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
  // Only impactTemplates is tested, but the call replaces soundLists and markLists too, so custom
  // lists survive only if at least one template is set before Init.
  if (impactTemplates.empty()) UseDefaultContent();
  wasInit = true;
}

void WeaponEffects::UseDefaultContent() {
  for (const char* field : {"dirtImpact", "metalImpact", "woodImpact", "waterImpact", "glassImpact", "fleshImpact",
                            "stoneImpact", "dirtImpactMelee", "metalImpactMelee", "woodImpactMelee", "stoneImpactMelee"})
    impactTemplates[field] = field;
  soundLists = {{"defaultImpactSounds", {"impact_default"}},     {"metalImpactSounds", {"impact_metal"}},
                {"woodImpactSounds", {"impact_wood"}},           {"waterImpactSounds", {"impact_water"}},
                {"glassImpactSounds", {"impact_glass"}},         {"fleshImpactSounds", {"impact_flesh"}},
                {"stoneImpactSounds", {"impact_stone"}},         {"defaultImpactSoundsMelee", {"impact_default_melee"}},
                {"metalImpactSoundsMelee", {"impact_metal_melee"}}, {"woodImpactSoundsMelee", {"impact_wood_melee"}},
                {"fleshImpactSoundsMelee", {"impact_flesh_melee"}}, {"stoneImpactSoundsMelee", {"impact_stone_melee"}}};
  markLists = {{"dirtMarks", {"MarkDirt1", "MarkDirt2"}},   {"metalMarks", {"MarkMetal1", "MarkMetal2"}},
               {"woodMarks", {"MarkWood1", "MarkWood2"}},   {"glassMarks", {"MarkGlass1"}},
               {"stoneMarks", {"MarkStone1", "MarkStone2"}}, {"dirtMarksMelee", {"MarkDirtMelee1"}},
               {"metalMarksMelee", {"MarkMetalMelee1"}},    {"woodMarksMelee", {"MarkWoodMelee1"}}};
}

engine::Vector3 WeaponEffects::CameraForward() const {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->transform().forward() : engine::Vec3::Forward;
}

// An entry whose reference is empty counts as a miss and is made again. A failed instantiation is
// not cached, so the next hit retries it; callers must handle null then and for an unknown field.
engine::GameObject* WeaponEffects::Impact(const std::string& field) {
  auto live = impacts_.find(field);
  if (live != impacts_.end() && live->second) return live->second.Get();
  const auto name = impactTemplates.find(field);
  if (name == impactTemplates.end()) return nullptr;
  engine::GameObject* object = engine::Instantiate(name->second);
  if (object) {
    object->SetName(field);
    impacts_[field] = object;
  }
  return object;
}

void WeaponEffects::ImpactEffects(const engine::RaycastHit& hit) {
  if (!hit.collider) return;
  ImpactEffects(hit.collider->gameObject(), hit.point, hit.normal);
}

void WeaponEffects::ImpactEffects(engine::GameObject& o, const engine::Vector3& p, const engine::Vector3& n) {
  // Refreshed on each hit because the held weapon may have changed since Init; the melee choice
  // and the volume depend on it.
  if (PlayerWeaponsComponent) WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
  const WeaponBehavior* weapon = WeaponBehaviorComponent.Get();
  const bool melee = weapon && weapon->IsMelee();
  const std::string& tag = o.tag();
  const ImpactSurfaces::Choice choice = ImpactSurfaces::For(tag, melee);
  impactObj = Impact(std::string(choice.impact));
  // The hit sound.
  const auto sounds = soundLists.find(std::string(choice.sounds));
  if (sounds != soundLists.end() && !sounds->second.empty()) {
    const auto& list = sounds->second;
    if (melee || tag == "Metal" || !list.front().empty())
      hitSound = list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }
  // The emitters.
  if (impactObj) {
    const engine::Vector3 forward = CameraForward();
    // The emitters belong to one shared object per field, so a new hit moves them even if the last
    // burst is still playing. Each is shifted along the normal and the view direction, then turned
    // so that its up axis follows the normal.
    for (engine::Transform* child : impactObj->transform().children()) {
      const std::string& name = child->gameObject().name();
      if (!ImpactSurfaces::ShowsSmokeAndDebris(o.layer()) &&
          (name == "SlowSmoke" || name == "FastSmoke" || name == "Debris"))
        continue;
      const ImpactSurfaces::Offset offset = ImpactSurfaces::EmitterOffset(name);
      child->SetPosition(p + n * offset.alongNormal + forward * offset.alongCameraForward);
      child->SetRotation(engine::FromToRotation(engine::Vec3::Up, n));
      if (auto* particles = child->gameObject().GetComponent<engine::ParticleSystem>()) {
        particles->emission().enabled = true;
        particles->Play();
      }
    }
  }
  hitVolumeAmt = ImpactSurfaces::HitVolume(tag, weapon ? weapon->projectileCount : 1, weapon && weapon->semiAuto);
  // Flesh plays a fixed sound at volume 1 in place of the one picked above, though hitSound and
  // hitVolumeAmt are still updated.
  if (tag == "Flesh") {
    engine::AudioManager::PlaySoundAtPosition("ObnoxiousFleshHit", p, 1.0f);
  } else if (!hitSound.empty()) {
    engine::AudioManager::PlaySoundAtPosition(hitSound, p, hitVolumeAmt);
  }
}

void WeaponEffects::BulletMarks(const engine::RaycastHit& hit) {
  engine::Collider* collider = hit.collider.Get();
  if (!collider) return;
  engine::GameObject& o = collider->gameObject();
  if (!ImpactSurfaces::PlacesMark(true, o.layer(), o.tag())) return;
  const WeaponBehavior* weapon = WeaponBehaviorComponent.Get();
  const bool melee = weapon && weapon->IsMelee();
  const auto marks = markLists.find(std::string(ImpactSurfaces::For(o.tag(), melee).marks));
  if (marks == markLists.end() || marks->second.empty()) return;
  const auto& list = marks->second;
  const std::string& markName = list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  // Lifted 0.025 along the normal, because a mark in the same plane as the surface would flicker
  // against it.
  engine::GameObject* mark = engine::Instantiate(markName, hit.point + hit.normal * 0.025f,
                                                 engine::FromToRotation(engine::Vec3::Up, hit.normal));
  if (!mark) return;
  // A holder under the surface undoes its scale, so that a stretched surface does not stretch the mark.
  engine::GameObject& holder = engine::GameObject::Create("MarkHolder", &o.transform());
  holder.transform().SetLocalScale(engine::Vec3::One);
  holder.transform().SetRotation(o.transform().rotation());
  const engine::Vector3 s = o.transform().localScale();
  // A surface scaled (2, 1, 4) gives the holder (0.5, 1, 0.25), so the product is 1 on each axis.
  // An axis of scale 0 gets 1, which avoids a division by zero.
  holder.transform().SetLocalScale({s.x != 0 ? 1.0f / s.x : 1.0f, s.y != 0 ? 1.0f / s.y : 1.0f, s.z != 0 ? 1.0f / s.z : 1.0f});
  // Read before reparenting and written back afterwards, so a change of parent cannot alter the
  // size the mark starts from.
  const engine::Vector3 markScale = mark->transform().localScale();
  mark->transform().SetParent(&holder.transform());
  engine::Vector3 scaled = markScale;
  // The mark's up axis follows the normal, so x and z span the surface. One shared r changes both:
  // a 1 by 1 mark ends between 0.75 and 1.25 and stays square. Melee marks keep their template
  // size.
  if (!melee) {
    const float r = engine::Random::Range(-0.25f, 0.25f);
    scaled.x += r;
    scaled.z += r;
  }
  mark->transform().SetLocalScale(scaled);
  mark->transform().RotateAround(hit.point, hit.normal, static_cast<float>(engine::Random::Range(-50, 50)));
  // The mark hangs under the holder, so this one delayed destroy covers both.
  engine::Destroy(&holder, 2.0f);
}

void WeaponEffects::ShowParticle(engine::GameObject& effect, const engine::Vector3& position, float speed) {
  effect.transform().SetParent(nullptr);
  effect.transform().SetPosition(position);
  const engine::Vector3 forward = CameraForward();
  for (engine::Transform* child : effect.transform().children())
    if (auto* particles = child->gameObject().GetComponent<engine::ParticleSystem>()) {
      // Replaces the child's own offset: each particle system starts 0.2 from the given point,
      // back against the view direction.
      child->SetPosition(position - forward * 0.2f);
      particles->main().simulationSpeed = speed;
      particles->emission().enabled = true;
      particles->Play();
    }
}

// The position comes from the origin and the rotation from the shot, so spread turns the tracer
// without moving its start. With an origin at z 0 facing along z, tracers start at 0.5 and bubbles
// at -0.2. An unset system means no effect.
void WeaponEffects::BulletTracers(const engine::Vector3& direction, const engine::Transform& origin, bool underWater) {
  engine::GameObject* system = underWater ? bubbleParticles.Get() : tracerParticles.Get();
  if (!system) return;
  const engine::Vector3 at = underWater ? origin.position() - origin.forward() * 0.2f
                                        : origin.position() + origin.forward() * 0.5f;
  system->transform().SetPositionAndRotation(at, engine::LookRotation(direction));
  if (auto* particles = system->GetComponentInChildren<engine::ParticleSystem>()) particles->Play();
}
