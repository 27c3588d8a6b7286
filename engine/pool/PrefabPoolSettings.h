#pragma once

#include <string>

namespace engine {

// How a pool keeps the instances of one template.
struct PrefabPoolSettings {
  std::string templateName;  // an object template registered with Resources
  int preloadAmount = 0;     // made (inactive) as soon as the entry is in an awake pool
  bool limitInstances = false;
  int limitAmount = 100;
  // At the limit, the instance spawned longest ago is despawned and reused; without it, a spawn
  // at the limit fails.
  bool limitFIFO = false;
};

}  // namespace engine
