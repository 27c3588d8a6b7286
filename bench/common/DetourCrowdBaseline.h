/*
 * Wraps a Detour crowd and a navigation query so that a benchmark can place agents, send them to a
 * target and step them. The constructor adds one agent per start position, MoveTo snaps a target
 * to the mesh and requests it, and Update then moves the agents. The caller keeps ownership of the
 * mesh, which must outlive this object.
 */
#pragma once

#include "engine/Math.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

// A bare Detour crowd on a baked mesh, the baseline our navigation is measured against.
class DetourCrowdBaseline {
 public:
  struct Agent {
    float radius, height, maxSpeed, collisionQueryRange;
  };

  DetourCrowdBaseline(dtNavMesh& mesh, const std::vector<engine::Vector3>& starts, const Agent& agent)
      : crowd_(dtAllocCrowd(), dtFreeCrowd), query_(dtAllocNavMeshQuery(), dtFreeNavMeshQuery) {
    // The crowd's capacity equals the number of starts, so there is a slot for each one.
    crowd_->init(static_cast<int>(starts.size()), agent.radius, &mesh);
    query_->init(&mesh, 2048);
    for (const engine::Vector3& start : starts) {
      dtCrowdAgentParams params{};
      params.radius = agent.radius;
      params.height = agent.height;
      params.maxAcceleration = 8.0f;
      params.maxSpeed = agent.maxSpeed;
      params.collisionQueryRange = agent.collisionQueryRange;
      params.pathOptimizationRange = 15.0f;
      params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS;
      // Ids are stored in the order of the starts, which lets MoveTo use a start's index as the
      // agent number.
      ids_.push_back(crowd_->addAgent(&start.x, &params));
    }
  }

  std::size_t size() const { return ids_.size(); }

  // Sends agent i (every agent when i is negative) toward the point on the mesh nearest the target.
  void MoveTo(int i, const engine::Vector3& target) {
    // Half sizes of the search box: 2 units sideways and 4 up or down from the target.
    const float extents[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(&target.x, extents, &filter_, &ref, nearest);
    // A zero reference means no polygon lies in the box; the agents then keep their earlier
    // targets.
    if (!ref) return;
    if (i >= 0) {
      crowd_->requestMoveTarget(ids_[static_cast<std::size_t>(i)], ref, nearest);
      return;
    }
    for (const int id : ids_) crowd_->requestMoveTarget(id, ref, nearest);
  }

  void Update(float dt) { crowd_->update(dt, nullptr); }

 private:
  // Detour objects come from its own allocator, so they are released with its free functions
  // rather than delete.
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
  dtQueryFilter filter_;
  std::vector<int> ids_;
};
