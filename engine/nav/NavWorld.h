#pragma once

#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NavMeshAgent;

// The per-engine navigation state (Engine::Service): the current mesh, the meshes kept by
// scene names, and the agents, which it moves once a frame after LateUpdate.
class NavWorld {
 public:
  NavWorld();
  ~NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  // The current engine's navigation state; nullptr without an engine.
  static NavWorld* Current();

  // The mesh for the loaded scenes (baked or taken from the cache when scenes changed);
  // nullptr when they hold nothing walkable.
  const std::shared_ptr<NavMeshData>& mesh();
  bool Bake();
  // Uses a mesh built elsewhere until the next scene load.
  void SetMesh(std::shared_ptr<NavMeshData> mesh);
  void ClearCache();
  const NavMeshBuildSettings& settings() const { return settings_; }
  void SetSettings(const NavMeshBuildSettings& settings) { settings_ = settings; }

  // Moves every agent by dt seconds (scaled time); the engine calls it each frame.
  void UpdateAgents(float dt);

 private:
  friend class NavMeshAgent;
  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  // The static colliders of the loaded scenes as triangles, and the names of their scenes.
  NavMeshSource Collect(std::string& key) const;

  NavMeshBuildSettings settings_;
  std::map<std::string, std::shared_ptr<NavMeshData>> cache_;
  std::shared_ptr<NavMeshData> current_;
  bool stale_ = true;
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace engine
