/*
 * Builds the simple shapes that physics tests place in their scenes, and compares vectors with a
 * tolerance. Each builder creates an object, positions it, then adds and sizes a collider and
 * returns a reference to it. Through that reference a test reaches the object to add a body or a
 * tag; once the object or collider is destroyed, the reference must not be used.
 */
#pragma once

// Small builders for physics tests.

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <string>

namespace engine::testing {

// Compares each axis on its own, not the length of the difference. The result prints both vectors
// when EXPECT_TRUE fails.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The position is the box's centre: y = -0.5 with a height of 1 puts the top at 0.
inline BoxCollider& MakeBox(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
  GameObject& object = GameObject::Create(name);
  object.transform().SetPosition(position);
  object.SetLayer(layer);
  BoxCollider& box = object.AddComponent<BoxCollider>();
  box.SetSize(size);
  return box;
}

inline SphereCollider& MakeSphere(const std::string& name, const Vector3& position, float radius, int layer = 0) {
  GameObject& object = GameObject::Create(name);
  object.transform().SetPosition(position);
  object.SetLayer(layer);
  SphereCollider& sphere = object.AddComponent<SphereCollider>();
  sphere.SetRadius(radius);
  return sphere;
}

// An upright capsule standing with its feet at the object's position, as the player's is.
inline CapsuleCollider& MakeStandingCapsule(const std::string& name, const Vector3& feet, float height, float radius) {
  GameObject& object = GameObject::Create(name);
  object.transform().SetPosition(feet);
  CapsuleCollider& capsule = object.AddComponent<CapsuleCollider>();
  capsule.SetHeight(height);
  capsule.SetRadius(radius);
  // Height includes the rounded ends, so a centre at half of it puts the lowest point at the
  // object's origin: 2.0 gives 1.0.
  capsule.SetCenter({0, height * 0.5f, 0});
  return capsule;
}

}  // namespace engine::testing
