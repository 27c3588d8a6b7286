/*
 * Moves an object along the navigation mesh, steering by the corners of a planned path. Most calls
 * start with Refresh, which picks up a changed mesh, places the agent on it and follows an object
 * moved from outside. SetDestination plans a polygon corridor, and Advance then turns its corners
 * into velocity, a step on the mesh and a new transform. Positions in the agent state lie on the
 * mesh, and the base offset is added or removed where they meet the object.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace detail {

// While placed is true, mesh is set and the corridor's first polygon is the one under position.
// Plan, MoveTo and Filter use the mesh unchecked, so call them only in that state.
struct AgentState {
  static constexpr int kMaxCorners = 16;
  // Sizes both the corridor and Plan's path buffer, so the two stay in step.
  static constexpr int kMaxPath = 512;

  NavWorld* world = nullptr;
  std::shared_ptr<NavMeshData> mesh;
  dtPathCorridor corridor;
  bool placed = false;
  bool warned = false;
  int lastPlacementFrame = std::numeric_limits<int>::min();
  Vector3 position{0.0f};  // on the mesh
  Vector3 velocity{0.0f};
  Vector3 destination{0.0f};
  bool hasPath = false;
  bool replan = false;  // plan to destination again once placed on a new mesh
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  Vector3 synced{std::numeric_limits<float>::quiet_NaN()};  // object position last read or written
  bool cornersValid = false;
  int cornerCount = 0;
  float corners[kMaxCorners * 3] = {};
  unsigned char flags[kMaxCorners] = {};
  dtPolyRef polys[kMaxCorners] = {};

  AgentState() { corridor.init(kMaxPath); }

  const dtQueryFilter& Filter() const { return mesh->Filter(-1); }
  Vector3 Corner(int i) const { return {corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]}; }

  // Snaps to the nearest mesh point and drops velocity and path. When nothing is near it returns
  // before changing anything, so an agent already placed stays where it was.
  bool PlaceAt(const Vector3& p) {
    unsigned int ref = 0;
    Vector3 nearest;
    if (!mesh || !mesh->FindNearest(p, mesh->QueryExtents(), ref, nearest)) return false;
    corridor.reset(ref, &nearest.x);
    position = nearest;
    velocity = Vector3(0.0f);
    placed = true;
    hasPath = false;
    cornersValid = false;
    return true;
  }

  // Plans from the corridor's current polygon to the mesh point nearest the target. A target off
  // the mesh or an empty result leaves the earlier path in use.
  bool Plan(const Vector3& target) {
    unsigned int endRef = 0;
    Vector3 end;
    if (!mesh->FindNearest(target, mesh->QueryExtents(), endRef, end)) return false;
    dtPolyRef path[kMaxPath];
    int count = 0;
    mesh->query().findPath(corridor.getFirstPoly(), endRef, &position.x, &end.x, &Filter(), path, &count, kMaxPath);
    if (count == 0) return false;
    // The search ends elsewhere when the target cannot be reached or the path fills the buffer.
    // The end then becomes the point of the last polygon closest to the target, and the path
    // counts as partial.
    const bool complete = path[count - 1] == endRef;
    if (!complete) {
      float closest[3];
      if (dtStatusFailed(mesh->query().closestPointOnPoly(path[count - 1], &end.x, closest, nullptr))) return false;
      end = {closest[0], closest[1], closest[2]};
    }
    corridor.setCorridor(&end.x, path, count);
    destination = end;
    hasPath = true;
    status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    cornersValid = false;
    return true;
  }

  // Follows a position given from outside: along the mesh for a short move, placed anew (and
  // the path planned again) for a jump.
  void MoveTo(const Vector3& p) {
    cornersValid = false;
    // With a radius of 0.5 moves up to 2 units slide along the mesh; with 0.2 the product is 0.8,
    // so the floor of 1 applies.
    const float jump = std::max(1.0f, mesh->settings().agentRadius * 4.0f);
    if (Distance(p, position) > jump) {
      // Both are saved first because PlaceAt clears hasPath.
      const bool had = hasPath;
      const Vector3 target = destination;
      if (PlaceAt(p) && had) Plan(target);
      return;
    }
    corridor.movePosition(&p.x, &mesh->query(), &Filter());
    const float* now = corridor.getPos();
    position = {now[0], now[1], now[2]};
  }

  // Fills the corner cache on demand. Code that changes the position, path or mesh must clear
  // cornersValid, or steering follows old corners.
  void Corners() {
    if (cornersValid) return;
    cornersValid = true;
    cornerCount = hasPath ? corridor.findCorners(corners, flags, polys, kMaxCorners, &mesh->query(), &Filter()) : 0;
  }

  // Adds up the legs through the known corners. If the corner buffer ends before the path does, a
  // straight line to the destination stands for the rest: legs of 3 and 4 with 5 left over give
  // 12, which can be less than the true way.
  float Remaining() {
    if (!hasPath) return 0.0f;
    Corners();
    if (cornerCount == 0) return 0.0f;
    float distance = Distance(position, Corner(0));
    for (int i = 1; i < cornerCount; ++i) distance += Distance(Corner(i - 1), Corner(i));
    if (!(flags[cornerCount - 1] & DT_STRAIGHTPATH_END)) distance += Distance(Corner(cornerCount - 1), destination);
    return distance;
  }
};

}  // namespace detail

namespace {
// Remaining distances this close to the stopping distance count as arrived.
constexpr float kArrived = 1e-3f;
}  // namespace

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<detail::AgentState>()) {}

NavMeshAgent::~NavMeshAgent() {
  if (state_->world) state_->world->Remove(*this);
}

void NavMeshAgent::OnEnable() {
  NavWorld* world = NavWorld::Current();
  if (!world) return;
  state_->world = world;
  world->Add(*this);
  Refresh();
}

void NavMeshAgent::OnDisable() {
  if (state_->world) state_->world->Remove(*this);
  state_->world = nullptr;
  state_->placed = false;
  state_->velocity = Vector3(0.0f);
  // Lets an agent enabled again in the same frame be placed at once.
  state_->lastPlacementFrame = std::numeric_limits<int>::min();
}

// Lets go of world and mesh without calling Remove, so neither OnDisable nor the destructor
// reaches for the world later.
void NavMeshAgent::Detach() {
  state_->world = nullptr;
  state_->mesh.reset();
  state_->placed = false;
}

// Const because getters call it, yet it changes the state behind state_.
void NavMeshAgent::Refresh() const {
  detail::AgentState& s = *state_;
  if (!s.world) return;
  const std::shared_ptr<NavMeshData>& mesh = s.world->mesh();
  if (mesh != s.mesh) {
    // Remembers the wish to travel across the mesh change. It stays set through failed placements
    // until one succeeds, and destination keeps the target meanwhile.
    s.replan = s.replan || s.hasPath;
    s.mesh = mesh;
    s.placed = false;
    s.hasPath = false;
    s.cornersValid = false;
    s.lastPlacementFrame = std::numeric_limits<int>::min();
  }
  if (!s.mesh) return;
  const Vector3 object = transform().position() - Vec3::Up * baseOffset_;
  if (!s.placed) {
    // An agent off the mesh tries again once a frame, not on every call.
    const int frame = Time::frameCount();
    if (frame == s.lastPlacementFrame) return;
    s.lastPlacementFrame = frame;
    if (!s.PlaceAt(object)) return;
    s.synced = object;
    s.warned = false;
    if (s.replan) {
      s.replan = false;
      s.Plan(s.destination);
    }
    return;
  }
  // The comparison is exact, so any outside change of the object moves the agent. Its own writes
  // update synced and are not mistaken for one.
  if (updatePosition_ && (object != s.synced)) {
    s.synced = object;
    s.MoveTo(object);
  }
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  Refresh();
  detail::AgentState& s = *state_;
  if (!s.placed) {
    // Warns once, then stays quiet until Refresh has placed the agent again.
    if (!s.warned) Log::Warning("NavMeshAgent " + name() + ": SetDestination needs the agent on a navigation mesh");
    s.warned = true;
    return false;
  }
  return s.Plan(target);
}

// With a path this is the planned end on the mesh, which can differ from the point given to
// SetDestination.
Vector3 NavMeshAgent::destination() const {
  Refresh();
  const detail::AgentState& s = *state_;
  if (s.hasPath) return s.destination;
  return s.placed ? s.position : transform().position();
}

// Velocity is kept, so a moving agent brakes over the next Advance calls if it has acceleration.
// Clearing replan keeps a new mesh from bringing the path back.
void NavMeshAgent::ResetPath() {
  Refresh();
  detail::AgentState& s = *state_;
  s.hasPath = false;
  s.replan = false;
  s.cornersValid = false;
  if (s.placed) s.corridor.reset(s.corridor.getFirstPoly(), &s.position.x);
}

// Takes an object position: with a base offset of 1, a height of 3 searches the mesh around 2. A
// successful warp drops the path and velocity.
bool NavMeshAgent::Warp(const Vector3& position) {
  Refresh();
  detail::AgentState& s = *state_;
  s.replan = false;
  if (!s.PlaceAt(position - Vec3::Up * baseOffset_)) {
    Log::Warning("NavMeshAgent " + name() + ": Warp found no navigation mesh near the position");
    return false;
  }
  if (updatePosition_) {
    transform().SetPosition(s.position + Vec3::Up * baseOffset_);
    // Read back from the transform, not copied from s.position, because rounding on the way would
    // look like an outside move to Refresh.
    s.synced = transform().position() - Vec3::Up * baseOffset_;
  }
  return true;
}

// Negative values become zero in these setters. Zero acceleration turns steering off in Advance.
void NavMeshAgent::SetSpeed(float speed) { speed_ = std::max(0.0f, speed); }
void NavMeshAgent::SetAcceleration(float acceleration) { acceleration_ = std::max(0.0f, acceleration); }
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = std::max(0.0f, degreesPerSecond); }
void NavMeshAgent::SetStoppingDistance(float distance) { stoppingDistance_ = std::max(0.0f, distance); }

void NavMeshAgent::SetUpdatePosition(bool value) {
  // Setting true twice must not touch synced, or a move of the object not yet picked up would be
  // lost.
  if (value == updatePosition_) return;
  updatePosition_ = value;
  // Taking the object over again does not count as the object having moved.
  if (value) state_->synced = transform().position() - Vec3::Up * baseOffset_;
}

bool NavMeshAgent::isOnNavMesh() const {
  Refresh();
  return state_->placed && state_->mesh;
}

bool NavMeshAgent::hasPath() const {
  Refresh();
  return state_->hasPath;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  Refresh();
  return state_->hasPath ? state_->status : NavMeshPathStatus::PathInvalid;
}

float NavMeshAgent::remainingDistance() const {
  Refresh();
  return state_->placed ? state_->Remaining() : 0.0f;
}

// Full speed toward the next corner, or zero when stopped, without a path or arrived. Slowing down
// near the end is left to Advance.
Vector3 NavMeshAgent::desiredVelocity() const {
  Refresh();
  detail::AgentState& s = *state_;
  if (!s.placed || !s.hasPath || isStopped_) return Vector3(0.0f);
  if (s.Remaining() <= stoppingDistance_ + kArrived) return Vector3(0.0f);
  s.Corners();
  for (int i = 0; i < s.cornerCount; ++i) {
    Vector3 toward = s.Corner(i) - s.position;
    // Steering is horizontal, as the mesh supplies the height. A corner straight above or below
    // gives no direction, so the loop goes on to the next one.
    toward.y = 0.0f;
    if (SqrMagnitude(toward) > 1e-8f) return Normalized(toward) * speed_;
  }
  return Vector3(0.0f);
}

// Does not refresh, so it gives the velocity as last set.
Vector3 NavMeshAgent::velocity() const { return state_->velocity; }

Vector3 NavMeshAgent::steeringTarget() const {
  Refresh();
  detail::AgentState& s = *state_;
  if (!s.placed) return transform().position();
  s.Corners();
  return s.cornerCount > 0 ? s.Corner(0) : s.position;
}

Vector3 NavMeshAgent::nextPosition() const {
  Refresh();
  const detail::AgentState& s = *state_;
  return s.placed ? s.position + Vec3::Up * baseOffset_ : transform().position();
}

// Moves only the agent on the mesh; the object is not written here.
void NavMeshAgent::SetNextPosition(const Vector3& position) {
  Refresh();
  if (state_->placed) state_->MoveTo(position - Vec3::Up * baseOffset_);
}

void NavMeshAgent::Advance(float dt) {
  Refresh();
  detail::AgentState& s = *state_;
  // Written as a negation so that a NaN time step is turned away too.
  if (!s.placed || !(dt > 0.0f)) return;
  // Without acceleration the agent keeps its velocity, so there is nothing to steer; an agent
  // at rest (a motor drives it) then costs no path corners.
  if (!(acceleration_ > 0.0f) && Magnitude(s.velocity * dt) < 1e-6f) return;
  Vector3 desired = desiredVelocity();
  const float room = s.hasPath ? std::max(0.0f, s.Remaining() - stoppingDistance_) : 0.0f;
  if (acceleration_ > 0.0f) {
    // Brake so as to come to rest at the stopping distance.
    if (s.hasPath) {
      // From v² = 2ad: with acceleration 8 and 1 unit of room the cap is 4, which brakes to zero
      // over exactly that distance.
      const float cap = std::sqrt(2.0f * acceleration_ * room);
      if (Magnitude(desired) > cap) desired = Normalized(desired) * cap;
    }
    s.velocity = MoveTowards(s.velocity, desired, acceleration_ * dt);
  }
  Vector3 step = s.velocity * dt;
  const float length = Magnitude(step);
  if (length < 1e-6f) return;
  // Keeps a long step from passing the stopping point: a step of 0.5 with 0.2 of room is scaled by
  // 0.4. With practically no room left the agent halts instead. A stopped agent skips this and
  // coasts out.
  if (s.hasPath && !isStopped_ && length > room) {
    if (room < kArrived) {
      s.velocity = Vector3(0.0f);
      return;
    }
    step *= room / length;
  }
  s.MoveTo(s.position + step);
  if (updatePosition_) {
    transform().SetPosition(s.position + Vec3::Up * baseOffset_);
    s.synced = transform().position() - Vec3::Up * baseOffset_;
  }
  if (updateRotation_) {
    const Vector3 heading(s.velocity.x, 0.0f, s.velocity.z);
    // Below a horizontal speed of 0.01 the heading is too small to give a direction, so the object
    // keeps its rotation.
    if (SqrMagnitude(heading) > 1e-4f)
      transform().SetRotation(RotateTowards(transform().rotation(), LookRotation(heading), angularSpeed_ * dt));
  }
}

}  // namespace engine
