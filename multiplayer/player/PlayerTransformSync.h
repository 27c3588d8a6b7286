#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "services/rooms/RoomValue.h"

#include <cstddef>
#include <vector>

// Carries the player object's position and rotation from its owner to the replicas, after the
// networked player's own values in each stream record. Records come a few times a second; a
// replica moves on toward the latest one at the pace the last two set, so it moves every frame.
class PlayerTransformSync : public engine::Component {
 public:
  // A jump this long (a respawn, a first record) is taken at once.
  static constexpr float SNAP_DISTANCE = 4.0f;

  bool syncPosition = true;
  bool syncRotation = true;

  void Write(std::vector<services::rooms::Value>& stream) const;
  // Reads what follows `offset`; a record without a transform part changes nothing.
  void Read(const std::vector<services::rooms::Value>& stream, std::size_t offset);

  void Update() override;

 private:
  bool hasTarget_ = false;
  engine::Vector3 targetPosition_{0.0f};
  engine::Quaternion targetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float speed_ = 0.0f;         // metres per second
  float angularSpeed_ = 0.0f;  // degrees per second
  float lastRecordAt_ = 0.0f;
};
