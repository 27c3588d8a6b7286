/*
 * Sends position and Euler angles as two stream values and plays them back on the receiving side.
 * Read checks a record and sets a target with the speeds to reach it; Update then moves toward
 * that target each frame. Until a first valid record arrives, Update leaves the object alone.
 */
#include "multiplayer/player/PlayerTransformSync.h"

#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace {

services::rooms::Vec3 ToWire(const engine::Vector3& v) { return {v.x, v.y, v.z}; }

bool Finite(const services::rooms::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void PlayerTransformSync::Write(std::vector<services::rooms::Value>& stream) const {
  stream.emplace_back(ToWire(transform().position()));
  stream.emplace_back(ToWire(engine::EulerAngles(transform().rotation())));
}

void PlayerTransformSync::Read(const std::vector<services::rooms::Value>& stream, std::size_t offset) {
  if (stream.size() < offset + 2) return;
  const auto* position = std::get_if<services::rooms::Vec3>(&stream[offset]);
  const auto* angles = std::get_if<services::rooms::Vec3>(&stream[offset + 1]);
  // One NaN or infinity would spread into the transform and the speeds, so the whole record is
  // dropped.
  if (!position || !angles || !Finite(*position) || !Finite(*angles)) return;
  const engine::Vector3 at(position->x, position->y, position->z);
  const engine::Quaternion rotation = engine::Euler(angles->x, angles->y, angles->z);
  const float now = engine::Time::time();
  // The floor prevents division by zero when two records are read in the same frame.
  const float interval = std::max(now - lastRecordAt_, 0.02f);
  const engine::Vector3 from = transform().position();
  if (!hasTarget_ || engine::Distance(from, at) > SNAP_DISTANCE) {
    if (syncPosition) transform().SetPosition(at);
    if (syncRotation) transform().SetRotation(rotation);
    speed_ = angularSpeed_ = 0.0f;
  } else {
    // One metre with 0.2 s between records gives 5 m/s, so the object arrives about when the next
    // record is due.
    speed_ = engine::Distance(from, at) / interval;
    angularSpeed_ = engine::Angle(transform().rotation(), rotation) / interval;
  }
  targetPosition_ = at;
  targetRotation_ = rotation;
  lastRecordAt_ = now;
  hasTarget_ = true;
}

void PlayerTransformSync::Update() {
  if (!hasTarget_) return;
  const float dt = engine::Time::deltaTime();
  // Standing, the object is held where its owner is.
  const float step = speed_ > 0.0f ? speed_ * dt : SNAP_DISTANCE;
  // A full circle exceeds any remaining angle, so zero speed means the target rotation is reached
  // at once.
  const float turn = angularSpeed_ > 0.0f ? angularSpeed_ * dt : 360.0f;
  if (syncPosition) transform().SetPosition(engine::MoveTowards(transform().position(), targetPosition_, step));
  if (syncRotation) transform().SetRotation(engine::RotateTowards(transform().rotation(), targetRotation_, turn));
}
