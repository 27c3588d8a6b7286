#pragma once

#include <memory>
#include <string>

namespace engine {

// How two colliders' values are combined at a contact. When the two sides ask for different
// rules, the later one in this list wins.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

// Surface values of a collider, shared by every collider that uses it (hold it in a
// std::shared_ptr; changing a value affects them all from the next step).
struct PhysicMaterial {
  std::string name;
  // The contact solver uses a single friction coefficient: dynamicFriction. staticFriction is
  // kept for content that sets both.
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  static std::shared_ptr<PhysicMaterial> Make(std::string name, float friction, float bounciness = 0.0f,
                                              PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average) {
    auto m = std::make_shared<PhysicMaterial>();
    m->name = std::move(name);
    m->dynamicFriction = m->staticFriction = friction;
    m->bounciness = bounciness;
    m->frictionCombine = frictionCombine;
    return m;
  }

  // The value two surfaces give together under the stronger of their two rules.
  static float Combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB);
};

}  // namespace engine
