#pragma once

#include "engine/Component.h"

namespace engine {

// Keeps a large world near the origin by shifting it when the player strays far. The maps of
// this game are small, so it never shifts; removePrefabRoot says whether the player, when it
// leaves a moving platform, goes to the scene root (true) or back under its rig (false).
class WorldRecenter final : public Component {
 public:
  static constexpr bool kCopiedByInstantiate = true;
  bool removePrefabRoot = false;
  // Game time of the last shift; the camera snaps to the player just after one.
  float worldRecenterTime = -1000.0f;
};

}  // namespace engine
