#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics/PhysicsTypes.h"

#include <map>
#include <string>
#include <vector>

class PlayerWeapons;
class WeaponBehavior;

// What a shot or a melee hit does to a surface: an impact effect and a hit sound chosen by the
// surface's tag, and a short-lived bullet mark on hard surfaces. Impact objects are made once
// and replayed for every hit.
class WeaponEffects : public engine::Component {
 public:
  engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
  engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
  // Impact object templates by field name ("dirtImpact", "stoneImpactMelee", ...).
  std::map<std::string, std::string> impactTemplates;
  // Sound lists (named sound groups) by field name ("woodImpactSounds", ...).
  std::map<std::string, std::vector<std::string>> soundLists;
  // Mark templates by field name ("dirtMarks", ...).
  std::map<std::string, std::vector<std::string>> markLists;
  std::string newMuzzleFlash = "muzzle_flash";
  std::string hitSound;  // kept between hits
  float hitVolumeAmt = 1.0f;
  engine::Ref<engine::GameObject> impactObj;
  engine::Ref<engine::GameObject> tracerParticles;
  engine::Ref<engine::GameObject> bubbleParticles;
  bool wasInit = false;

  void Init();
  void ImpactEffects(const engine::RaycastHit& hit);
  void ImpactEffects(engine::GameObject& hitObject, const engine::Vector3& point, const engine::Vector3& normal);
  void BulletMarks(const engine::RaycastHit& hit);
  void ShowParticle(engine::GameObject& effect, const engine::Vector3& position, float speed);
  void BulletTracers(const engine::Vector3& direction, const engine::Transform& origin, bool underWater);
  // The live impact object of a field, made on first use.
  engine::GameObject* Impact(const std::string& field);

  // The table of surfaces, effects and sounds of the content.
  void UseDefaultContent();

 private:
  std::map<std::string, engine::Ref<engine::GameObject>> impacts_;
  engine::Vector3 CameraForward() const;
};
