#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/nav/NavMeshTypes.h"

#include <memory>

namespace engine {

class NavWorld;
namespace detail {
struct AgentState;
}

// Steers its object over the navigation mesh toward a destination. It places itself on the
// mesh point nearest its object when enabled (and again when the mesh changes). Each frame it
// follows its object when something else moved it, accelerates toward desiredVelocity and,
// with updatePosition, writes its position to the object (with updateRotation, it turns toward
// where it goes). Paths are found at once, so pathPending is false after SetDestination.
class NavMeshAgent final : public Component {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  // Plans a path from the agent to the mesh point nearest target; false (nothing changed)
  // when the agent is off the mesh or nothing reachable lies near target.
  bool SetDestination(const Vector3& target);
  Vector3 destination() const;  // the end of the current path on the mesh
  void ResetPath();
  // Places the agent at the mesh point nearest position, dropping its path.
  bool Warp(const Vector3& position);

  float speed() const { return speed_; }
  void SetSpeed(float speed);
  float acceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration);
  float angularSpeed() const { return angularSpeed_; }  // degrees per second
  void SetAngularSpeed(float degreesPerSecond);
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float distance);
  float baseOffset() const { return baseOffset_; }  // height of the object above the mesh
  void SetBaseOffset(float offset) { baseOffset_ = offset; }
  bool updatePosition() const { return updatePosition_; }
  void SetUpdatePosition(bool value);
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool value) { updateRotation_ = value; }
  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped) { isStopped_ = stopped; }

  bool isOnNavMesh() const;
  bool hasPath() const;
  bool pathPending() const { return false; }
  NavMeshPathStatus pathStatus() const;
  // Along the path to its end; 0 without a path.
  float remainingDistance() const;
  // Horizontal, at `speed` toward the next corner of the path, zero once the remaining
  // distance is within the stopping distance (also when stopped or without a path). It does
  // not depend on acceleration: with acceleration 0 the agent never moves by itself.
  Vector3 desiredVelocity() const;
  Vector3 velocity() const;
  Vector3 steeringTarget() const;  // the next corner
  // The agent's own position (plus baseOffset); setting it moves the agent over the mesh
  // without touching the object.
  Vector3 nextPosition() const;
  void SetNextPosition(const Vector3& position);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavWorld;
  void Advance(float dt);
  void Detach();  // the navigation state is going away first
  // Brings the agent up to date with the mesh and with its object.
  void Refresh() const;

  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angularSpeed_ = 120.0f;
  float stoppingDistance_ = 0.0f;
  float baseOffset_ = 0.0f;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
  bool isStopped_ = false;
  std::unique_ptr<detail::AgentState> state_;
};

}  // namespace engine
