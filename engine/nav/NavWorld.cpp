/*
 * Decides which mesh is current and moves the agents over it. A scene load only marks the mesh
 * stale; the next call to mesh() gathers the collider triangles and then takes a cached mesh or
 * bakes one. Bake does this at once and skips the cache lookup. Agents are held as plain pointers
 * and are told to detach when this object dies.
 */
#include "engine/nav/NavWorld.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {

// Triggers never count; a collider with a rigidbody counts only when marked navigation static.
bool Bakes(const Collider& collider) {
  return !collider.isTrigger() && (collider.navigationStatic() || !collider.attachedRigidbody());
}

// Local-space triangles moved into the world; a mirroring scale turns them inside out, so
// their corners are swapped back.
void AddTransformed(NavMeshSource& into, const NavMeshSource& local, const Transform& transform) {
  const Vector3 scale = transform.lossyScale();
  // Mirroring one or three axes reverses the winding, mirroring two does not: (-1, 1, 1) swaps
  // corners, (-1, -1, 1) keeps them.
  const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
  const int base = static_cast<int>(into.vertices.size());
  for (const Vector3& v : local.vertices) into.vertices.push_back(transform.TransformPoint(v));
  for (std::size_t i = 0; i + 2 < local.indices.size(); i += 3) {
    const int a = base + local.indices[i];
    const int b = base + local.indices[i + 1];
    const int c = base + local.indices[i + 2];
    into.indices.insert(into.indices.end(), {a, mirrored ? c : b, mirrored ? b : c});
  }
}

}  // namespace

NavWorld::NavWorld() {
  if (!Engine::HasCurrent()) return;
  Engine::Current().AddLateFrameHook([this] { UpdateAgents(Time::deltaTime()); });
  SceneManager::AddSceneLoaded([this](const Scene&, LoadSceneMode) { stale_ = true; });
}

NavWorld::~NavWorld() {
  for (NavMeshAgent* agent : agents_) agent->Detach();
}

NavWorld* NavWorld::Current() { return Engine::HasCurrent() ? &Engine::Current().Service<NavWorld>() : nullptr; }

NavMeshSource NavWorld::Collect(std::string& key) const {
  NavMeshSource source;
  std::set<std::string> scenes;
  for (BoxCollider* box : FindObjectsOfType<BoxCollider>()) {
    if (!Bakes(*box)) continue;
    NavMeshSource local;
    // No rotation here, because AddTransformed applies the object's own.
    local.AddBox(box->center(), Quaternion(1, 0, 0, 0), box->size());
    AddTransformed(source, local, box->transform());
    scenes.insert(box->gameObject().scene().name);
  }
  for (MeshCollider* collider : FindObjectsOfType<MeshCollider>()) {
    const auto& mesh = collider->sharedMesh();
    if (!Bakes(*collider) || !mesh || !mesh->IsValid()) continue;
    NavMeshSource local;
    local.vertices = mesh->vertices();
    local.indices = mesh->indices();
    AddTransformed(source, local, collider->transform());
    scenes.insert(collider->gameObject().scene().name);
  }
  // The set sorts the names and drops repeats, so the key does not depend on load order. Only
  // scenes that contributed a collider appear in it.
  key.clear();
  for (const std::string& name : scenes) key += (key.empty() ? "" : "+") + name;
  return source;
}

const std::shared_ptr<NavMeshData>& NavWorld::mesh() {
  if (stale_) {
    // Cleared before baking, so a failed bake is not repeated on every call.
    stale_ = false;
    std::string key;
    const NavMeshSource source = Collect(key);
    if (source.empty()) {
      current_ = nullptr;
    } else if (const auto it = cache_.find(key); it != cache_.end()) {
      current_ = it->second;
    } else {
      current_ = NavMeshData::Build(source, settings_);
      if (current_) cache_[key] = current_;
    }
  }
  return current_;
}

// A failed bake also drops the cached mesh, so that mesh() cannot bring the old one back later.
bool NavWorld::Bake() {
  stale_ = false;
  std::string key;
  const NavMeshSource source = Collect(key);
  current_ = source.empty() ? nullptr : NavMeshData::Build(source, settings_);
  if (current_) cache_[key] = current_;
  else cache_.erase(key);
  return current_ != nullptr;
}

void NavWorld::SetMesh(std::shared_ptr<NavMeshData> mesh) {
  current_ = std::move(mesh);
  // Otherwise the next mesh() call would replace the mesh just set.
  stale_ = false;
}

void NavWorld::ClearCache() {
  cache_.clear();
  current_ = nullptr;
  stale_ = true;
}

void NavWorld::Add(NavMeshAgent& agent) {
  // An agent listed twice would move twice per frame.
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavWorld::Remove(NavMeshAgent& agent) { std::erase(agents_, &agent); }

void NavWorld::UpdateAgents(float dt) {
  // The list must not gain or lose agents during this loop.
  for (NavMeshAgent* agent : agents_) agent->Advance(dt);
}

}  // namespace engine
